// Flying mascot: Little Dr. Orvend on his globe glides over every view along a path set by the
// view and the scroll, leaves a trail of sparks on the backdrop, and grows up in four stages
// (book, microphone, certificate, briefcase) as the learner explores. Decoration only.

import { $, RM } from '../../scripts/config.js';
import { onLang, tr } from '../../scripts/i18n.js';
import { COL, burst, hexA } from '../../scripts/look.js';
import { VIEWS, cur } from '../../scripts/router.js';
import { LAYER, onFrame, scene } from '../../scripts/frame.js';

const FLY = $('fly'), FLY_IN = $('in'), FLY_CAP = $('cap'), FLY_WORD = $('word');
const FLY_SVG = FLY.querySelector('svg');
const FLY_ACC = [0, 1, 2, 3].map(k => Array.from(FLY.querySelectorAll('.a' + k)));
const FLY_CL = Array.from(FLY.querySelectorAll('.cl'));

const FCAP = [
  ['I am learning!', 'මම ඉගෙන ගන්නවා!'],
  ['I can speak English!', 'මට ඉංග්‍රීසි කතා කරන්න පුළුවන්!'],
  ['I earned my certificate!', 'මම සහතිකය ලබා ගත්තා!'],
  ['I got my dream job!', 'මට සිහින රැකියාව ලැබුණා!'],
];
// Shirt and sleeves by stage: orange, blue, violet, navy.
const FCOL = ['#FF8A3D', '#2B4BD8', '#6A4CC8', '#1D2D5C'];

// The eased state: offset from the window's top-left corner (px), tilt and turn (degrees),
// scale. It starts off screen on the left, so the mascot flies in.
const fc = { x: -200, y: 200, r: 0, ry: 0, s: 1 };
let fstage = -1;
// Sparks in window pixels: life l from 1 down to 0, base radius r.
const trail = [];
// The box's size, measured again only when the window width changes.
let flyVW = -1, flyW = 128, flyH = 176;

function flyPlace() {
  FLY.style.transform = 'translate3d(' + fc.x.toFixed(1) + 'px,' + fc.y.toFixed(1) + 'px,0)';
  FLY_IN.style.transform = 'perspective(500px) rotateY(' + fc.ry.toFixed(2) + 'deg) rotate(' +
    fc.r.toFixed(2) + 'deg) scale(' + fc.s.toFixed(3) + ')';
}
// Placed where the flight starts before the first stage is set, so nothing bursts at load.
flyPlace();

// Shows stage s (0 to 3). A real change pops the figure and its caption and, once the box is
// on screen, throws confetti; force redraws the same stage (a new language) without either.
function setFly(s, force) {
  s = Math.min(3, Math.max(0, Math.floor(Number(s)) || 0));
  if (s === fstage && !force) return;
  const changed = s !== fstage;
  fstage = s;
  // Parts are touched only on a change of stage: rewriting a drawing's attributes restyles it.
  if (changed) {
    FLY_ACC.forEach((els, k) => els.forEach(el => el.toggleAttribute('hidden', k !== s)));
    FLY_CL.forEach(el => el.setAttribute('fill', FCOL[s]));
  }
  FLY_WORD.textContent = tr(FCAP[s][0], FCAP[s][1]);
  if (!changed || RM) return;
  // A pop left on by an earlier stage restarts when the class comes off, a layout is forced and
  // the class goes back on. The first one (at start) has nothing to restart: it is simply put
  // on, so the start sequence forces no layout of a page not yet laid out.
  if (FLY_SVG.classList.contains('pop') || FLY_CAP.classList.contains('pop')) {
    FLY_SVG.classList.remove('pop');
    FLY_CAP.classList.remove('pop');
    void FLY.offsetWidth;
  }
  FLY_SVG.classList.add('pop');
  FLY_CAP.classList.add('pop');
  if (fc.x > -50) {
    const box = { left: fc.x, top: fc.y, width: flyW, height: flyH };
    burst({ getBoundingClientRect: () => box });
  }
}

// One frame of flight at frame time now (ms; 0 outside the frame loop).
function flyTick(now) {
  if (!Number.isFinite(now)) now = 0;
  // The window's size and the scroll fraction as the frame loop last read them (nothing here
  // reads layout, except the box's size once the width has changed).
  const vw = scene.width, vh = scene.height, p = scene.scrollFraction;
  if (vw !== flyVW) {
    flyVW = vw;
    flyW = FLY.offsetWidth || flyW;
    flyH = FLY.offsetHeight || flyH;
  }
  const w = flyW, h = flyH;
  const narrow = vw < 760;
  const vi = Math.max(0, VIEWS.indexOf(cur));

  let gx = 16, gy = vh - h - 16, gr = 0, gry = 0, gs = 1;
  if (!RM) {
    const t = p + 0.37 * vi + 0.04 * Math.sin(0.00025 * now);
    const half = vw / 2 - w / 2;
    gx = half + Math.sin(3 * Math.PI * t + 0.9) * (half - (narrow ? 6 : 30));
    gy = narrow ?
      vh * 0.64 - h / 2 + Math.cos(2 * Math.PI * t) * vh * 0.1 :
      vh * 0.56 - h / 2 + Math.cos(2 * Math.PI * t) * vh * 0.16;
    gr = 12 * Math.sin(6 * Math.PI * t);
    gry = 26 * Math.cos(3 * Math.PI * t);
    gs = 1 + 0.1 * Math.sin(4 * Math.PI * t);
  }
  const k = RM ? 1 : 0.075;
  const ox = fc.x, oy = fc.y;
  fc.x += (gx - fc.x) * k;
  fc.y += (gy - fc.y) * k;
  fc.r += (gr - fc.r) * k;
  fc.ry += (gry - fc.ry) * k;
  fc.s += (gs - fc.s) * k;
  flyPlace();

  if (!RM && Math.abs(fc.x - ox) + Math.abs(fc.y - oy) > 1.2 && trail.length < 26 && Math.random() < 0.5) {
    trail.push({
      x: fc.x + w / 2 + (Math.random() * 2 - 1) * w / 4,
      y: fc.y + 0.8 * h + (Math.random() * 2 - 1) * 7,
      l: 1,
      r: 1 + 1.6 * Math.random(),
    });
  }

  const grown = Math.min(1, 0.75 * vi / 9 + 0.25 * p);
  setFly(Math.min(3, Math.floor(4 * grown)));
}

// Ages, lowers and draws the sparks on the backdrop, newest first; every third in coral.
// Without a backdrop they only age.
function drawTrail() {
  const sx = scene.backdrop;
  for (let i = trail.length - 1; i >= 0; i--) {
    const sp = trail[i];
    sp.l -= 0.035;
    sp.y += 0.25;
    if (sp.l <= 0) {
      trail.splice(i, 1);
      continue;
    }
    if (!sx) continue;
    sx.fillStyle = hexA(i % 3 === 0 ? COL.c : COL.a, 0.55 * sp.l);
    sx.beginPath();
    sx.arc(sp.x, sp.y, sp.r * sp.l, 0, 2 * Math.PI);
    sx.fill();
  }
}

// Painted every frame: the sparks on the backdrop, the figure in front of everything. Its
// caption follows the language.
onFrame(() => drawTrail(), LAYER.onBackdrop);
onFrame(t => flyTick(t), LAYER.figure);
onLang(() => setFly(fstage >= 0 ? fstage : 0, true));
