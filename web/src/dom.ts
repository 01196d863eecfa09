// Small helpers that build the page's elements.

type Attributes = Record<string, string | boolean | number | undefined>;
type Child = Node | string | null | undefined | false;

/** An element with attributes (false and undefined leave one out) and children. */
export function h<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  attributes: Attributes = {},
  ...children: Child[]
): HTMLElementTagNameMap[K] {
  const element = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value === undefined || value === false) continue;
    element.setAttribute(name, value === true ? '' : String(value));
  }
  for (const child of children) {
    if (child === null || child === undefined || child === false) continue;
    element.append(child);
  }
  return element;
}

/** A caption without its access-key mark: "&File" reads "File". */
export function plain(caption: string): string {
  return caption.replace(/&(.)/g, '$1');
}

/** The access key of a caption ("&File" has "f"), or "". */
export function accessKey(caption: string): string {
  const found = /&([^&])/.exec(caption);
  return found?.[1]?.toLowerCase() ?? '';
}

/** A caption with its access key underlined, as a menu shows it. */
export function captionNodes(caption: string): Node[] {
  const found = /&([^&])/.exec(caption);
  if (!found || found.index === undefined) return [document.createTextNode(caption)];
  return [
    document.createTextNode(caption.slice(0, found.index)),
    h('u', {}, found[1]),
    document.createTextNode(caption.slice(found.index + 2)),
  ];
}

let counter = 0;
/** A new id for an element, from a stem. */
export function newId(stem: string): string {
  counter += 1;
  return `${stem}-${counter}`;
}

/** An SVG document from the module as an element of the page (its XML declaration dropped). */
export function svgElement(svg: string): Element {
  const template = document.createElement('template');
  template.innerHTML = svg.replace(/^<\?xml[^>]*>\s*/, '');
  const element = template.content.firstElementChild;
  if (!element) throw new Error('not an SVG document');
  element.setAttribute('aria-hidden', 'true');
  element.setAttribute('focusable', 'false');
  return element;
}

/**
 * A picture button named by the caption that stands beside it: the caption is its text for
 * assistive technology, the picture what the eye sees.
 */
export function pictureButton(picture: string, caption: string): HTMLButtonElement {
  return h('button', { type: 'button', class: `picture-button ${picture}` },
    h('span', { class: 'picture', 'aria-hidden': 'true' }), h('span', { class: 'sr-only' }, caption));
}
