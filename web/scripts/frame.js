// The page's one animation-frame loop and what its painters share. Painters register on a
// layer and run back to front every frame; under reduced motion the loop runs once and the
// still picture is painted again when the window is resized or the theme changes.

import { RM } from './config.js';
import { readColors, schemeLight } from './look.js';

// What the painters share: the window's size and the page's scroll offset and fraction of its
// scroll room, read when they change (on scroll, on resize, and after layout whenever the
// page's height changes) rather than in the loop, where reading them would force a layout every
// frame; and the backdrop's 2-D context while a backdrop is drawn (null without one).
export const scene = { width: 0, height: 0, scrollY: 0, scrollFraction: 0, backdrop: null };

// Painting layers, back to front.
export const LAYER = { backdrop: 0, onBackdrop: 1, canvas: 2, figure: 3 };

const painters = [];
const resizeHooks = [];
const motionHooks = [];

// paint(t, still): t the frame's time; still is true when a held picture is painted again
// (reduced motion) and nothing should move. Same-layer painters run in registration order.
export function onFrame(paint, layer) {
  painters.push({ paint, layer });
  painters.sort((a, b) => a.layer - b.layer);
}

// Runs after the window's size has been read again (and once before the first frame).
export function onResize(fn) { resizeHooks.push(fn); }

// Decorative motion that starts with the loop, after the page's first paint.
export function onMotionStart(fn) { motionHooks.push(fn); }

function readSize() {
  scene.width = window.innerWidth || 0;
  scene.height = window.innerHeight || 0;
}

function readScroll() {
  scene.scrollY = window.scrollY || 0;
  const room = document.documentElement.scrollHeight - (window.innerHeight || 0);
  scene.scrollFraction = room > 0 ? Math.min(1, Math.max(0, scene.scrollY / room)) : 0;
}

// The time of the reduced-motion still picture, once painted.
let stillT = null;

function paintStill() {
  if (!RM || stillT === null) return;
  painters.forEach(p => p.paint(stillT, true));
}

function frame(t) {
  try {
    painters.forEach(p => p.paint(t, false));
  } finally {
    if (RM) stillT = Number.isFinite(t) ? t : 0;
    else requestAnimationFrame(frame);
  }
}

let started = false;

// Starts the loop (once): colours and sizes are read in the first frame, when the layout is
// there anyway; reading them earlier would force a layout of the whole page.
export function startFrames() {
  if (started) return;
  started = true;
  motionHooks.forEach(fn => fn());
  requestAnimationFrame(t => {
    readColors();
    readSize();
    readScroll();
    resizeHooks.forEach(fn => fn());
    frame(t);
  });
}

window.addEventListener('scroll', readScroll, { passive: true });
try { new ResizeObserver(readScroll).observe(document.body); } catch (e) { readScroll(); }
window.addEventListener('resize', () => {
  readSize();
  readScroll();
  if (!started) return;
  resizeHooks.forEach(fn => fn());
  paintStill();
});
if (RM) {
  try {
    new MutationObserver(paintStill).observe(document.documentElement, { attributes: true, attributeFilter: ['data-theme'] });
    if (schemeLight) schemeLight.addEventListener('change', paintStill);
  } catch (e) { /* the picture keeps its first colours */ }
}
