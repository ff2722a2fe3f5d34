// Sri Lanka time by arithmetic: the country keeps UTC+05:30 all year, so a day there can be
// counted from an instant whatever zone the learner's computer is set to. Pure (node tests
// import it).

export const SRI_LANKA_OFFSET_MS = 19800000;
export const DAY_MS = 86400000;

// The Sri Lanka day of an instant in ms, as a day number (days since 1 January 1970 there).
export function slDay(at) { return Math.floor((at + SRI_LANKA_OFFSET_MS) / DAY_MS); }

// The first instant of the Sri Lanka day after the one holding at.
export function endOfSlDay(at) { return (slDay(at) + 1) * DAY_MS - SRI_LANKA_OFFSET_MS; }
