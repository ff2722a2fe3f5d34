// Lint rules for the page's one script, checked as assembled (tools/lint-page.mjs): every
// section shares one function scope, so names must be declared once and used.
import globals from 'globals';

export default [
  {
    files: ['**/*.js'],
    languageOptions: {
      ecmaVersion: 2023,
      sourceType: 'script',
      globals: { ...globals.browser },
    },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      'no-undef': ['error', { typeof: false }],
      'no-redeclare': ['error', { builtinGlobals: false }],
      'no-func-assign': 'error',
      'no-unused-vars': ['error', { vars: 'all', args: 'none', caughtErrors: 'none' }],
      'no-shadow-restricted-names': 'error',
      'no-dupe-keys': 'error',
      'no-unreachable': 'error',
      'no-implicit-globals': 'error',
    },
  },
];
