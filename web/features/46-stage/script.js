// Stage and hero motion: the marquee band, the equaliser, the typewriter, the drifting light
// discs behind the page, the voice wave under the typed line (both painted in the page's one
// animation-frame loop), the portrait tilt and the magnetic buttons.

import { $, RM, esc } from '../../scripts/config.js';
import { COL, hexA } from '../../scripts/look.js';
import { cur, onShow } from '../../scripts/router.js';
import { LAYER, onFrame, onMotionStart, onResize, scene } from '../../scripts/frame.js';

// Device pixels per CSS pixel for the wave's backing store, read once: 1 to 2.
const DPR = Math.min(2, Math.max(1, window.devicePixelRatio || 1));

// The backdrop's backing store has one pixel for every two CSS pixels, whatever the screen. Its
// discs are soft gradients that look the same scaled up, and a full-window canvas at the
// screen's density was most of every frame's cost on a phone: filling it, and handing it to the
// compositor, took about 6 ms a frame at 1.75 device pixels per CSS pixel, and under 2 ms at this.
const BACKDROP_SCALE = 0.5;

// Marquee: the phrases and their Sinhala, put into the track twice in a row. The track moves
// left by half its width, so the two copies must be exactly alike (the style gives every
// phrase the same gap after it, the last one too).
const MQ = [
  ['Nice to meet you', 'ඔබව හමුවීම සතුටක්'],
  ['How are you?', 'ඔබට කොහොමද?'],
  ['Could you say that again?', 'ඒක ආයෙත් කියන්න පුළුවන්ද?'],
  ["Let's talk", 'අපි කතා කරමු'],
  ["I'm on my way", 'මම එන ගමන්'],
  ['Well done!', 'ශාබාශ්!'],
  ['Speak up!', 'ටිකක් හයියෙන් කතා කරන්න!'],
  ['That makes sense', 'දැන් තේරෙනවා'],
];
function fillMarquee() {
  const el = $('mq');
  if (!el) return;
  const once = MQ.map(p => '<span>' + esc(p[0]) + '<i lang="si">' + esc(p[1]) + '</i></span>').join('');
  el.innerHTML = once + once;
}

// Equaliser: 28 bars, each with its own phase and speed.
function fillBars() {
  const el = $('bars');
  if (!el) return;
  let html = '';
  for (let k = 0; k < 28; k++) {
    html += '<i style="animation-delay:-' + (1.2 * Math.random()).toFixed(2) + 's;animation-duration:' +
      (0.8 + 0.9 * Math.random()).toFixed(2) + 's"></i>';
  }
  el.innerHTML = html;
}
fillMarquee();
fillBars();

// Typewriter in the hero's voice panel. `typing` is how hard the wave swells for it:
// 1 while a phrase is typed, 0.3 while it is taken back, 0 at rest.
const SAY = ['Hello!', 'How are you?', 'Nice to meet you.', "Let's talk.", 'Speak up!', 'Well done!'];
let sayAt = 0, sayLen = 0, sayBack = false, typing = 0;

function typeLoop() {
  const el = $('say');
  if (!el) return;
  if (RM) {
    el.textContent = SAY[sayAt];
    sayAt = (sayAt + 1) % SAY.length;
    setTimeout(typeLoop, 2200);
    return;
  }
  const phrase = SAY[sayAt];
  if (!sayBack) {
    sayLen++;
    el.textContent = phrase.slice(0, sayLen);
    typing = 1;
    if (sayLen >= phrase.length) {
      sayBack = true;
      typing = 0;
      setTimeout(typeLoop, 1600);
    } else {
      setTimeout(typeLoop, 70 + 60 * Math.random());
    }
    return;
  }
  sayLen = Math.max(0, sayLen - 1);
  // A single space keeps the line its height while it is empty.
  el.textContent = phrase.slice(0, sayLen) || ' ';
  typing = 0.3;
  if (sayLen === 0) {
    sayBack = false;
    sayAt = (sayAt + 1) % SAY.length;
    typing = 0;
    setTimeout(typeLoop, 350);
  } else {
    setTimeout(typeLoop, 28);
  }
}
typeLoop();

// Backdrop: 22 soft light discs drifting on the fixed canvas behind everything, drawn in CSS
// pixels. backdropW × backdropH is the canvas's size in CSS pixels (the window's when last
// sized); mx the pointer's last x as a fraction of backdropW.
const STAGE = $('stage');
const sx = STAGE.getContext('2d');
scene.backdrop = sx;
let backdropW = 0, backdropH = 0, mx = 0.5;
const dots = [];
for (let k = 0; k < 22; k++) {
  dots.push({
    x: Math.random(), y: Math.random(),
    r: 30 + 110 * Math.random(),
    s: 0.2 + 0.8 * Math.random(),
    p: 6.28 * Math.random(),
    c: Math.random() < 0.6 ? 'a' : 'c',
    z: 0.3 + 0.7 * Math.random(),
  });
}

// Sizing a canvas clears it.
function sizeStage() {
  backdropW = scene.width || window.innerWidth || 0;
  backdropH = scene.height || window.innerHeight || 0;
  STAGE.width = Math.max(1, Math.round(backdropW * BACKDROP_SCALE));
  STAGE.height = Math.max(1, Math.round(backdropH * BACKDROP_SCALE));
  sx.setTransform(BACKDROP_SCALE, 0, 0, BACKDROP_SCALE, 0, 0);
}

function drawStage(t) {
  if (!Number.isFinite(t)) t = performance.now();
  const px = Number.isFinite(mx) ? mx : 0.5;
  if (!backdropW || !backdropH) {
    sizeStage();
    if (!backdropW || !backdropH) return;
  }
  sx.clearRect(0, 0, backdropW, backdropH);
  const sy = scene.scrollY;
  const base = COL.light ? 0.10 : 0.16;
  const band = 1.4 * backdropH;
  for (let k = 0; k < dots.length; k++) {
    const d = dots[k];
    const x = (d.x * backdropW + 60 * Math.sin(0.00012 * t * d.s + d.p) + 40 * d.z * (px - 0.5)) % (backdropW + 200);
    const y = (((d.y * band - 0.25 * d.z * sy + 40 * Math.cos(0.0001 * t * d.s + d.p)) % band) + band) % band - 0.2 * backdropH;
    if (!Number.isFinite(x) || !Number.isFinite(y)) continue;
    const f = base * (0.6 + 0.4 * Math.sin(0.001 * t * d.s + d.p));
    const col = d.c === 'a' ? COL.a : COL.c;
    const g = sx.createRadialGradient(x, y, 0, x, y, d.r);
    g.addColorStop(0, hexA(col, f));
    g.addColorStop(0.6, hexA(col, 0.4 * f));
    g.addColorStop(1, hexA(col, 0));
    sx.fillStyle = g;
    sx.beginPath();
    sx.arc(x, y, d.r, 0, 2 * Math.PI);
    sx.fill();
  }
}

// Voice wave under the typed line: three strokes whose height eases towards 0.12 at rest,
// plus 0.75 while a phrase is typed and 0.9 while the page speaks.
const WAVE = $('wave');
const wx = WAVE ? WAVE.getContext('2d') : null;
let WW = 0, WH = 0, amp = 0.2;
const STROKES = [
  // colour key, opacity, width, relative height, phase
  ['a', 1, 2.4, 1, 0],
  ['c', 0.6, 1.6, 0.7, 1.7],
  ['a', 0.6, 1.6, 0.4, 3.1],
];

// Measures the wave as laid out (zero while Home is hidden). Sizing clears it.
function sizeWave() {
  if (!wx) return;
  WW = WAVE.clientWidth;
  WH = WAVE.clientHeight;
  WAVE.width = Math.round(WW * DPR);
  WAVE.height = Math.round(WH * DPR);
  wx.setTransform(DPR, 0, 0, DPR, 0, 0);
}

// Whether the wave is on screen. With motion, an unseen wave only eases its amplitude; the
// still picture under reduced motion is drawn wherever it is.
let waveSeen = true;
try {
  new IntersectionObserver(es => { waveSeen = es[es.length - 1].isIntersecting; }).observe(WAVE);
} catch (e) { /* no observer: always draw */ }

// 1 while the speech service is speaking any of the page's utterances.
function speakingNow() {
  try { return window.speechSynthesis && window.speechSynthesis.speaking ? 1 : 0; } catch (e) { return 0; }
}

// The time of the wave's last frame (null before the first): a still picture sized again is
// drawn at that time.
let waveT = null;

// hold: draw the current amplitude without easing it (a still redraw).
function drawWave(t, hold) {
  if (!wx) return;
  waveT = t;
  if (!hold) amp += (0.12 + 0.75 * typing + 0.9 * speakingNow() - amp) * 0.08;
  wx.clearRect(0, 0, WW, WH);
  // Hidden with its view, or scrolled out of sight: nothing to paint.
  if (!WW || !WH || cur !== 'home' || (!RM && !waveSeen)) return;
  const mid = WH / 2;
  for (let n = 0; n < STROKES.length; n++) {
    const s = STROKES[n];
    const a = amp * s[3] * 0.42 * WH, ph = s[4];
    wx.strokeStyle = hexA(s[0] === 'a' ? COL.a : COL.c, s[1]);
    wx.lineWidth = s[2];
    wx.beginPath();
    for (let x = 0; x <= WW; x += 3) {
      const k = x / WW;
      const y = mid + Math.sin(Math.PI * k) * a *
        (0.6 * Math.sin(18 * k + 0.006 * t + ph) + 0.4 * Math.sin(41 * k - 0.009 * t + ph));
      if (x === 0) wx.moveTo(x, y); else wx.lineTo(x, y);
    }
    wx.stroke();
  }
}

// Sized before the first frame and whenever the window is; painted every frame, the backdrop
// at the back and the wave in front of whatever is painted on the backdrop.
onResize(() => {
  sizeStage();
  sizeWave();
});
onFrame(t => drawStage(t), LAYER.backdrop);
onMotionStart(() => { if ($('mq')) $('mq').classList.add('run'); });
onFrame((t, still) => drawWave(t, still), LAYER.canvas);
// Home shown again: the wave measured as now laid out; sizing clears it, so the still picture
// under reduced motion is drawn again (with motion the next frame draws it).
onShow('home', () => requestAnimationFrame(() => {
  sizeWave();
  if (RM && waveT !== null) drawWave(waveT, true);
}));
window.addEventListener('pointermove', e => { mx = e.clientX / backdropW; }, { passive: true });

// Portrait tilt and magnetic buttons: only with motion and a fine pointer.
(function leanToPointer() {
  let fine = false;
  try { fine = window.matchMedia('(pointer:fine)').matches; } catch (e) { /* no media queries */ }
  if (RM || !fine) return;
  const arch = $('arch');
  if (arch) {
    arch.addEventListener('pointermove', e => {
      const r = arch.getBoundingClientRect();
      if (!r.width || !r.height) return;
      arch.style.setProperty('--ry', ((e.clientX - r.left) / r.width - 0.5) * 10 + 'deg');
      arch.style.setProperty('--rx', -((e.clientY - r.top) / r.height - 0.5) * 8 + 'deg');
    });
    arch.addEventListener('pointerleave', () => {
      arch.style.setProperty('--ry', '0deg');
      arch.style.setProperty('--rx', '0deg');
    });
  }
  document.querySelectorAll('.mag').forEach(b => {
    b.addEventListener('pointermove', e => {
      const r = b.getBoundingClientRect();
      b.style.transform = 'translate(' + (e.clientX - r.left - r.width / 2) * 0.18 + 'px,' +
        (e.clientY - r.top - r.height / 2) * 0.28 + 'px)';
    });
    b.addEventListener('pointerleave', () => { b.style.transform = ''; });
  });
})();
