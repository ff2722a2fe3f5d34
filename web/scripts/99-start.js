// Start: the stored language renders everything once, then the address picks the view.

const storedLang = st('lang');
setLang(storedLang || 'en');
route();
routed = true;
if (RM && typeof flyTick === 'function') window.addEventListener('resize', () => flyTick(0)); // eslint-disable-line no-undef -- lands with its feature
if (storedLang === null) {
  setTimeout(() => {
    const m = $('langModal');
    if (m && !langPicked) m.hidden = false;
  }, 600);
}
