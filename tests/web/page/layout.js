// What a reader would find cut or covered in the window as it stands: a list of faults, empty when
// none. The warning is shown for the measurement, as it stands over the window when it comes.
(() => {
  const faults = [];
  const root = document.getElementById('Quelmar');
  const warning = document.querySelector('#Quelmar [role=alert]');
  const hidden = warning.hidden;
  warning.hidden = false;
  const frame = root.getBoundingClientRect();
  const name = element => element.id || element.textContent.trim();
  const px = value => Math.round(value * 10) / 10;

  // A label's words: its caption without the leader dots, which run under its field by design.
  function words(label) {
    const text = label.firstChild;
    const range = document.createRange();
    range.setStart(text, 0);
    range.setEnd(text, text.textContent.replace(/[\s.]+$/, '').length);
    return range.getBoundingClientRect();
  }
  function captionWidth(element) {
    const range = document.createRange();
    range.selectNodeContents(element);
    return range.getBoundingClientRect().width;
  }
  const controls = [...root.querySelectorAll(':scope > *, fieldset > *')]
    .filter(element => getComputedStyle(element).position === 'absolute');
  const shape = element => element.classList.contains('label') ? words(element) : element.getBoundingClientRect();

  for (const element of controls) {
    const box = shape(element);
    // Within the window, whose edge would cut it.
    if (box.left < frame.left - 0.5 || box.right > frame.right + 0.5 || box.top < frame.top - 0.5 ||
        box.bottom > frame.bottom + 0.5)
      faults.push(`${name(element)} reaches out of the window`);
    if (element.classList.contains('label') && element.htmlFor) {
      const field = document.getElementById(element.htmlFor).getBoundingClientRect();
      if (box.right > field.left)
        faults.push(`${name(element)}'s words end at ${px(box.right)}, under its field from ${px(field.left)}`);
    }
    if (element.matches('input[type=text]') && element.scrollWidth > element.clientWidth)
      faults.push(`${name(element)} shows ${element.clientWidth} of ${element.scrollWidth} px of its text`);
    if (element.matches('button')) {
      const style = getComputedStyle(element);
      const room = element.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      if (captionWidth(element) > room + 0.5 || element.scrollWidth > element.clientWidth)
        faults.push(`${name(element)}'s caption is ${px(captionWidth(element))} px wide, room ${px(room)}`);
    }
  }
  // No two controls overlap, a panel and what stands in it apart.
  for (let i = 0; i < controls.length; ++i) {
    for (let j = i + 1; j < controls.length; ++j) {
      const [a, b] = [controls[i], controls[j]];
      if (a.contains(b) || b.contains(a))
        continue;
      const [p, q] = [shape(a), shape(b)];
      const across = Math.min(p.right, q.right) - Math.max(p.left, q.left);
      const down = Math.min(p.bottom, q.bottom) - Math.max(p.top, q.top);
      if (across > 0.5 && down > 0.5)
        faults.push(`${name(a)} and ${name(b)} overlap by ${px(across)} x ${px(down)} px`);
    }
  }
  warning.hidden = hidden;
  return faults;
})()
