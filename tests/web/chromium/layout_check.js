// What is cut or overlaps in the window, as a list of complaints: each
// label's words end before its field, radio captions and the button's within
// their control, the warning within the window, and no two controls overlap.
(() => {
  const root = document.getElementById('Quelmar');
  const warning = root.querySelector('[role=alert]');
  const wasHidden = warning.hidden;
  warning.hidden = false;
  const complaints = [];
  const rect = (element) => element.getBoundingClientRect();
  const textRect = (element) => {
    const range = document.createRange();
    range.selectNodeContents(element);
    return range.getBoundingClientRect();
  };
  // The designed window itself reaches a pixel too far: Label2's box (32 + 155) into its field at
  // 186, and "kHz" past its radio button's 34 px by less than one.
  const slack = 1;
  const window = rect(root);
  for (const label of root.querySelectorAll('label.label')) {
    const words = textRect(label);
    const field = rect(document.getElementById(label.htmlFor));
    if (words.right > field.left + slack)
      complaints.push(`${label.id} ends at ${words.right}, its field starts at ${field.left}`);
  }
  for (const caption of root.querySelectorAll('.radio span')) {
    const box = rect(caption.parentElement);
    if (textRect(caption).right > box.right + slack)
      complaints.push(`the radio caption ${caption.textContent} runs past its button`);
  }
  for (const element of root.querySelectorAll('button, .label, .radio')) {
    const r = textRect(element);
    if (r.left < window.left - slack || r.right > window.right + slack || r.bottom > window.bottom + slack)
      complaints.push(`${element.id || element.textContent} runs out of the window`);
  }
  const button = root.querySelector('button');
  if (button.scrollWidth > button.clientWidth || textRect(button).width > button.clientWidth)
    complaints.push(`the button's caption ${button.textContent} is cut`);
  const boxes = [...root.children].filter((e) => !e.hidden && getComputedStyle(e).display !== 'none');
  for (let i = 0; i < boxes.length; ++i) {
    for (let j = i + 1; j < boxes.length; ++j) {
      // A label's box is its words.
      const a = boxes[i].classList.contains('label') ? textRect(boxes[i]) : rect(boxes[i]);
      const b = boxes[j].classList.contains('label') ? textRect(boxes[j]) : rect(boxes[j]);
      const w = Math.min(a.right, b.right) - Math.max(a.left, b.left);
      const h = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
      if (w > slack && h > slack)
        complaints.push(`${boxes[i].id} and ${boxes[j].id} overlap`);
    }
  }
  warning.hidden = wasHidden;
  return complaints;
})()
