// A window's menu bar: menu titles that open a list of items (or act themselves, as "&Help"
// does), the access key of each caption underlined and reached with Alt and its letter.

import { accessKey, captionNodes, h, newId, plain } from './dom';

export interface MenuItem {
  caption: string;
  action: () => void;
  checked?: () => boolean;
  enabled?: () => boolean;
}

export type MenuEntry = MenuItem | 'separator';

export interface Menu {
  caption: string;
  items?: MenuEntry[] | (() => MenuEntry[]);
  action?: () => void;
}

export class MenuBar {
  readonly element: HTMLElement;
  #open: { button: HTMLButtonElement; list: HTMLElement } | null = null;

  constructor(label: string, menus: Menu[]) {
    this.element = h('nav', { class: 'menubar', 'aria-label': label });
    for (const menu of menus) this.element.append(this.#menu(menu));
    document.addEventListener('click', (event) => {
      if (this.#open && !this.element.contains(event.target as Node)) this.#close();
    });
  }

  /** Opens the menu whose caption has this access key; true when there is one. */
  openByKey(key: string): boolean {
    for (const button of this.element.querySelectorAll<HTMLButtonElement>(':scope > div > button')) {
      if (button.dataset.key === key) {
        button.click();
        return true;
      }
    }
    return false;
  }

  #menu(menu: Menu): HTMLElement {
    const key = accessKey(menu.caption);
    const button = h('button', { type: 'button', class: 'menu-title', 'data-key': key,
      'aria-keyshortcuts': key ? `Alt+${key.toUpperCase()}` : undefined }, ...captionNodes(menu.caption));
    const wrapper = h('div', { class: 'menu' }, button);
    if (!menu.items) {
      button.addEventListener('click', () => {
        this.#close();
        menu.action?.();
      });
      return wrapper;
    }
    const listId = newId('menu');
    const list = h('div', { class: 'menu-items', id: listId, hidden: true });
    button.setAttribute('aria-expanded', 'false');
    button.setAttribute('aria-controls', listId);
    button.addEventListener('click', () => {
      const wasOpen = this.#open?.button === button;
      this.#close();
      if (wasOpen) return;
      this.#fill(list, typeof menu.items === 'function' ? menu.items() : menu.items ?? []);
      list.hidden = false;
      button.setAttribute('aria-expanded', 'true');
      this.#open = { button, list };
      list.querySelector<HTMLButtonElement>('button:not([disabled])')?.focus();
    });
    wrapper.addEventListener('keydown', (event) => {
      // In an open menu an item's access key chooses it, with Alt held or not.
      if (this.#open && event.key.length === 1 && !event.ctrlKey && !event.metaKey) {
        const item = [...list.querySelectorAll<HTMLButtonElement>('button:not([disabled])')]
          .find((candidate) => candidate.dataset.key === event.key.toLowerCase());
        if (item) {
          event.preventDefault();
          event.stopPropagation();
          item.click();
          return;
        }
      }
      if (event.key === 'Escape' && this.#open) {
        event.stopPropagation();
        this.#close();
        button.focus();
      } else if ((event.key === 'ArrowDown' || event.key === 'ArrowUp') && this.#open) {
        event.preventDefault();
        const items = [...list.querySelectorAll<HTMLButtonElement>('button:not([disabled])')];
        const at = items.indexOf(document.activeElement as HTMLButtonElement);
        const next = event.key === 'ArrowDown' ? at + 1 : at - 1;
        items[(next + items.length) % items.length]?.focus();
      }
    });
    wrapper.append(list);
    return wrapper;
  }

  #fill(list: HTMLElement, entries: MenuEntry[]): void {
    list.replaceChildren();
    for (const entry of entries) {
      if (entry === 'separator') {
        list.append(h('hr'));
        continue;
      }
      const checked = entry.checked?.();
      const item = h('button', { type: 'button', class: 'menu-item',
        'aria-pressed': checked === undefined ? undefined : String(checked),
        disabled: entry.enabled ? !entry.enabled() : false }, ...captionNodes(entry.caption));
      item.dataset.key = accessKey(entry.caption);
      item.setAttribute('aria-label', plain(entry.caption));
      item.addEventListener('click', () => {
        this.#close();
        entry.action();
      });
      list.append(item);
    }
  }

  #close(): void {
    if (!this.#open) return;
    this.#open.list.hidden = true;
    this.#open.button.setAttribute('aria-expanded', 'false');
    this.#open = null;
  }
}
