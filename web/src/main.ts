// Starts ZELK in the page: loads the module, shows the input form and takes up any work the
// browser kept for this tab.

import { load } from 'zelk';
import { wasmBytes } from 'virtual:zelk-wasm';
import { App } from './app';
import { Store } from './persistence';
import './style.css';

async function start(): Promise<void> {
  const root = document.getElementById('app') as HTMLElement;
  try {
    const store = Store.open();
    const bytes = await wasmBytes();
    const zelk = await load({ wasmBinary: bytes });
    // The sizing search's worker loads a module of its own from the same bytes.
    const app = new App(zelk, root, async () => bytes);
    (window as unknown as { zelkApp: App }).zelkApp = app;
    await app.start(store);
    root.removeAttribute('aria-busy');
    performance.mark('zelk-form-ready');
  } catch (error) {
    root.removeAttribute('aria-busy');
    root.replaceChildren(Object.assign(document.createElement('p'), {
      className: 'failure', textContent: `ZELK could not start: ${String(error)}`,
    }));
  }
}

void start();
