// What a pupil would see wrong on the page, measured in the page's layout:
// text cut off by its box, a page wider than the screen, text too small to
// read on a phone, controls too small to tap. Each function returns a list of
// problems, one sentence each, empty when there is none. What they measure
// is what shows: the main window, and the dialogs that are open (the
// molar-mass window, a box).
// Text cut off: the glyphs of a text (its blanks at either end left out)
// reaching past its element's box, or past the padding box of an element
// around it that clips (overflow other than visible), a field's value wider
// than the field's content box, a log's text wider than the log. Measured
// with ranges over the text (a field's value laid out alone in its font),
// whose rectangles are the engine's own sub-pixel layout: a text a fraction
// of a pixel too wide is cut off, and so found (WebKit lays out each glyph at
// a whole-pixel advance, so a text that just fits in another engine can be
// cut off there).
export function clippedTexts(page) {
  return page.evaluate(() => {
    const tolerance = 0.02; // below WebKit's layout unit, 1/64 px
    const describe = element => element.id ? `#${element.id}` : `${element.localName} in ${describe(element.parentElement)}`;
    const clips = element => element.localName === "input" || element.classList.contains("log") ||
      getComputedStyle(element).overflowX !== "visible" || getComputedStyle(element).overflowY !== "visible";
    // The padding box on screen (transforms included: the rectangle scaled
    // by its ratio to the layout size).
    const paddingBox = element => {
      const rect = element.getBoundingClientRect();
      const scale = element.offsetWidth ? rect.width / element.offsetWidth : 1;
      const left = rect.left + element.clientLeft * scale, top = rect.top + element.clientTop * scale;
      return { left, top, right: left + element.clientWidth * scale, bottom: top + element.clientHeight * scale };
    };
    const problems = [];
    const scopes = [document.getElementById("Form2"), ...document.querySelectorAll("dialog[open]")];
    for (const scope of scopes) {
      for (const element of [scope, ...scope.querySelectorAll("*")]) {
        if (element.getClientRects().length === 0 || getComputedStyle(element).clipPath !== "none")
          continue; // not rendered, or hidden on purpose (a live region)
        // A log scrolls its lines: its text must fit its width. A rule's
        // underscores, drawn as a rule on a narrow screen, are clipped on
        // purpose.
        if (element.classList.contains("log")) {
          if (element.scrollWidth > element.clientWidth)
            problems.push(`${describe(element)} needs ${element.scrollWidth} px of width, has ${element.clientWidth}`);
          continue;
        }
        if (element.closest(".log"))
          continue;
        if (element.localName === "input") {
          // The value laid out alone in the field's font, against the
          // field's content width (a field's scrollWidth counts the caret).
          const style = getComputedStyle(element);
          const mirror = document.createElement("span");
          for (const property of ["fontFamily", "fontSize", "fontWeight", "fontStyle", "fontStretch", "letterSpacing",
                                  "fontKerning", "fontFeatureSettings", "fontVariant", "textTransform"])
            mirror.style[property] = style[property];
          mirror.style.whiteSpace = "pre";
          mirror.style.position = "absolute";
          mirror.textContent = element.value;
          document.body.append(mirror);
          const needed = mirror.getBoundingClientRect().width;
          mirror.remove();
          const room = element.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
          if (needed > room + tolerance)
            problems.push(`${describe(element)} ${JSON.stringify(element.value.slice(0, 40))} needs ` +
                          `${needed.toFixed(2)} px of width, has ${room.toFixed(2)}`);
          continue;
        }
        const texts = [...element.childNodes].filter(node => node.nodeType === Node.TEXT_NODE && node.data.trim());
        if (texts.length === 0)
          continue;
        const first = texts[0], last = texts.at(-1);
        const range = document.createRange();
        range.setStart(first, first.data.search(/\S/));
        range.setEnd(last, last.data.trimEnd().length);
        const text = range.getBoundingClientRect();
        const quoted = JSON.stringify(range.toString().slice(0, 60));
        const own = element.getBoundingClientRect();
        if (!clips(element) && (text.left < own.left - tolerance || text.right > own.right + tolerance))
          problems.push(`${describe(element)} ${quoted} spans ${text.left.toFixed(2)}–${text.right.toFixed(2)} px ` +
                        `past its box, ${own.left.toFixed(2)}–${own.right.toFixed(2)} px`);
        for (let box = element; box && box !== scope.parentElement; box = box.parentElement) {
          if (!clips(box))
            continue;
          const room = paddingBox(box);
          const past = [text.left < room.left - tolerance && `${(room.left - text.left).toFixed(2)} px left`,
                        text.right > room.right + tolerance && `${(text.right - room.right).toFixed(2)} px right`,
                        text.top < room.top - tolerance && `${(room.top - text.top).toFixed(2)} px above`,
                        text.bottom > room.bottom + tolerance && `${(text.bottom - room.bottom).toFixed(2)} px below`]
            .filter(Boolean);
          if (past.length)
            problems.push(`${describe(element)} ${quoted} is cut off by ${box === element ? "its own box" : describe(box)}: ` +
                          past.join(", "));
        }
      }
    }
    return problems;
  });
}

// For a narrow screen: the page scrolling sideways, a control of the main
// window or of an open dialog reaching past the screen's sides, a text
// smaller than 16 CSS px as shown (scaling included), a button or field
// smaller than 44 × 44 px.
export function narrowScreenProblems(page) {
  return page.evaluate(() => {
    const problems = [];
    const width = document.documentElement.clientWidth;
    const rendered = element => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== "hidden";
    const describe = element => element.id ? `#${element.id}` : `${element.localName} in ${describe(element.parentElement)}`;
    if (document.documentElement.scrollWidth > width) {
      // Named by the innermost elements that reach past the right side.
      const past = element => element.getBoundingClientRect().right > width + 0.5;
      const culprits = [...document.body.querySelectorAll("*")]
        .filter(element => rendered(element) && past(element) && ![...element.children].some(past))
        .slice(0, 5).map(element => `${describe(element)} (to ${element.getBoundingClientRect().right.toFixed(1)} px)`);
      problems.push(`the page is ${document.documentElement.scrollWidth} px wide in a screen ${width} px wide: ` +
                    culprits.join(", "));
    }
    const scopes = [document.getElementById("Form2"), ...document.querySelectorAll("dialog[open]")];
    const controls = scopes.flatMap(scope => [...scope.querySelectorAll("button, input, .log, select")])
      .filter(rendered);
    for (const control of controls) {
      const { left, right, width: wide, height: high } = control.getBoundingClientRect();
      if (left < -0.5 || right > width + 0.5)
        problems.push(`${describe(control)} spans ${left.toFixed(1)}–${right.toFixed(1)} px of a screen ${width} px wide`);
      if (!control.classList.contains("log") && (wide < 44 || high < 44))
        problems.push(`${describe(control)} is ${wide.toFixed(1)} × ${high.toFixed(1)} px, less than 44 × 44`);
    }
    // Every text shown: the page's text nodes and the fields' values.
    // The scale is the box's width on screen over its layout width, which
    // offsetWidth gives in whole pixels (chromium rounds it): the largest
    // scale that rounding allows, so that a text at its size is not found
    // smaller.
    const shownSize = element => {
      let sized = element;
      while (sized && !sized.offsetWidth)
        sized = sized.parentElement;
      const scale = sized ? sized.getBoundingClientRect().width / Math.max(sized.offsetWidth - 0.5, 0.5) : 1;
      return parseFloat(getComputedStyle(element).fontSize) * scale;
    };
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    const small = new Map();
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const element = node.parentElement;
      if (!node.data.trim() || !rendered(element) || ["script", "style"].includes(element.localName))
        continue;
      const range = document.createRange();
      range.selectNodeContents(node);
      if (range.getClientRects().length === 0)
        continue;
      const size = shownSize(element);
      if (size < 16 - 0.01)
        small.set(element, `${describe(element)} ${JSON.stringify(node.data.trim().slice(0, 40))} is shown at ${size.toFixed(1)} px`);
    }
    for (const field of controls.filter(control => control.localName === "input")) {
      const size = shownSize(field);
      if (size < 16 - 0.01)
        small.set(field, `${describe(field)}'s text is shown at ${size.toFixed(1)} px`);
    }
    problems.push(...[...small.values()].map(found => `${found}, less than 16 px`));
    return problems;
  });
}

// Where the glyphs' ink of the text in the field `id` is cut at the field's
// edge (its content box), as the field shows it now, scrolled as it is: a
// text that must show `whole`, at either edge; a longer one, which the field
// scrolls to its caret, at the edge of the `caret` ("start" or "end"), where
// the glyph beside the caret must be whole. The text's advance is measured
// with a range over it laid out alone in the field's font (sub-pixel, the
// engine's own layout); the ink reaches past or falls short of the advance
// by the side bearings of its first and last glyphs, measured on a canvas in
// the same font. Also the advance, to find the widest text. A page function,
// for page.evaluate(cutFieldText, …).
export async function cutFieldText(id, { whole, caret = null, settle = true } = {}) {
  // The field scrolled to its caret, which some engines do at their next
  // frame.
  if (settle)
    await new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const field = document.getElementById(id);
  // Below WebKit's layout unit, 1/64 px; but a field's scroll offset is read
  // in whole pixels (chromium), so a scrolled text is placed within 1 px.
  const tolerance = field.scrollLeft > 0 ? 1 : 0.02;
  const style = getComputedStyle(field);
  const text = field.value;
  const mirror = document.createElement("span");
  for (const property of ["fontFamily", "fontSize", "fontWeight", "fontStyle", "fontStretch", "letterSpacing",
                          "fontKerning", "fontFeatureSettings", "fontVariant", "textTransform"])
    mirror.style[property] = style[property];
  Object.assign(mirror.style, { whiteSpace: "pre", position: "absolute", left: "0", top: "0" });
  mirror.textContent = text;
  document.body.append(mirror);
  const range = document.createRange();
  range.selectNodeContents(mirror);
  const advance = range.getBoundingClientRect().width;
  mirror.remove();
  const context = document.createElement("canvas").getContext("2d");
  context.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  const ink = context.measureText(text);
  // The content box from the border box (firefox's clientWidth of a field
  // leaves out its padding).
  const box = field.getBoundingClientRect();
  const left = box.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft);
  const right = box.right - parseFloat(style.borderRightWidth) - parseFloat(style.paddingRight);
  const origin = left + (parseFloat(style.textIndent) || 0) - field.scrollLeft;
  const inkLeft = origin - ink.actualBoundingBoxLeft;
  const inkRight = origin + advance - (ink.width - ink.actualBoundingBoxRight);
  const cut = [(whole || caret === "start") && inkLeft < left - tolerance && `${(left - inkLeft).toFixed(2)} px at the left`,
               (whole || caret === "end") && inkRight > right + tolerance && `${(inkRight - right).toFixed(2)} px at the right`]
    .filter(Boolean);
  return {
    advance,
    problem: cut.length ? `#${id} ${JSON.stringify(text)}${caret ? `, the caret at its ${caret}` : ""}: its ink is cut by ` +
                          `${cut.join(" and ")} (ink ${inkLeft.toFixed(2)}–${inkRight.toFixed(2)} px, the field's text ` +
                          `box ${left.toFixed(2)}–${right.toFixed(2)} px)` : null,
  };
}

// Each text of `texts` written into the field `id` by the page, as the core
// writes a field: where its ink is cut (cutFieldText), and the widest text.
// A page function, as cutFieldText, which it is given as its source.
export async function cutWrittenTexts(id, texts, measureSource) {
  const measure = new Function(`return (${measureSource})`)();
  const field = document.getElementById(id);
  const kept = field.value;
  const problems = [];
  let widest = { text: "", advance: -1 };
  for (const text of texts) {
    field.value = text;
    field.scrollLeft = 0;
    const { advance, problem } = await measure(id, { whole: true, settle: false });
    if (problem)
      problems.push(problem);
    if (advance > widest.advance)
      widest = { text, advance };
  }
  field.value = kept;
  return { problems, widest: widest.text };
}
