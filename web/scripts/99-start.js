// Start: the stored language renders everything once, then the address picks the view.

const storedLang = st('lang');
setLang(storedLang || 'en');
route();
routed = true;
if (RM) window.addEventListener('resize', () => flyTick(0));
if (storedLang === null) {
  setTimeout(() => {
    const m = $('langModal');
    if (m && !langPicked) m.hidden = false;
  }, 600);
}
