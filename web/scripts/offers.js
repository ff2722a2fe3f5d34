// What one feature offers others without either importing the other: the offering feature
// names an answer, an asking feature finds it by that name or does without (the offering
// feature may have been left out of the page).

const offered = new Map();

export function offer(name, fn) { offered.set(name, fn); }

// The named answer, or null when no feature offers it.
export function ask(name, ...args) {
  const fn = offered.get(name);
  return fn ? fn(...args) : null;
}
