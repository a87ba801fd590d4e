// xterm writes its rules into <style> elements, which a Content-Security-Policy without
// 'unsafe-inline' refuses. Their text goes into constructed style sheets instead, which the
// policy allows, and xterm gets an inert <template> element in place of each <style>.
const createElement = document.createElement.bind(document);

document.createElement = (name, options) => {
  if (String(name).toLowerCase() !== 'style') {
    return createElement(name, options);
  }
  const element = createElement('template');
  const sheet = new CSSStyleSheet();
  let text = '';
  Object.defineProperty(element, 'textContent', {
    get: () => text,
    set: (value) => {
      text = String(value ?? '');
      sheet.replaceSync(text);
    },
  });
  const remove = element.remove.bind(element);
  element.remove = () => {
    document.adoptedStyleSheets = document.adoptedStyleSheets.filter((other) => other !== sheet);
    remove();
  };
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
  return element;
};
