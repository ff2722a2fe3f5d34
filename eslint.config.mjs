// Lint rules for the page's sources (web/**/*.js, ES modules bundled into the page's one
// script) and the tools that build and check it: names declared once and used, nothing
// undeclared (a bare `n` would silently be the element with id `n`), imports that exist.
import globals from 'globals';

const rules = {
  'no-undef': ['error', { typeof: false }],
  'no-redeclare': ['error', { builtinGlobals: false }],
  'no-func-assign': 'error',
  'no-import-assign': 'error',
  'no-unused-vars': ['error', { vars: 'all', args: 'none', caughtErrors: 'none' }],
  'no-shadow-restricted-names': 'error',
  'no-dupe-keys': 'error',
  'no-unreachable': 'error',
  'no-use-before-define': ['error', { functions: false, classes: true, variables: false, allowNamedExports: false }],
};

export default [
  {
    files: ['web/**/*.js'],
    languageOptions: {
      ecmaVersion: 2023,
      sourceType: 'module',
      globals: { ...globals.browser },
    },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules,
  },
];
