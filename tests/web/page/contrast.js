// The lowest contrast of painted text on the page, with the element that has it.
(() => {
  function rgb(text) {
    const m = text.match(/rgba?\(([\d.]+)[, ]+([\d.]+)[, ]+([\d.]+)(?:[,/ ]+([\d.]+))?\)/);
    return m ? { c: [+m[1], +m[2], +m[3]], a: m[4] === undefined ? 1 : +m[4] } : null;
  }
  function luminance(c) {
    const l = c.map(v => { v /= 255; return v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); });
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
  }
  function background(element) {
    for (let e = element; e; e = e.parentElement) {
      const b = rgb(getComputedStyle(e).backgroundColor);
      if (b && b.a > 0)
        return b.c;
    }
    return [255, 255, 255];
  }
  const texts = [...document.querySelectorAll('#Quelmar .label, #Quelmar input[type=text], #Quelmar .radio span, #Quelmar button')];
  let worst = { id: null, ratio: Infinity };
  for (const element of texts) {
    if (element.closest('[hidden]'))
      continue;
    const fg = luminance(rgb(getComputedStyle(element).color).c);
    const bg = luminance(background(element));
    const ratio = (Math.max(fg, bg) + 0.05) / (Math.min(fg, bg) + 0.05);
    if (ratio < worst.ratio)
      worst = { id: element.id || element.textContent, ratio };
  }
  return worst;
})()
