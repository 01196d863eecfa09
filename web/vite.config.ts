// Builds the browser app over the WebAssembly module (build/wasm/zelk, or ZELK_MODULE_DIR):
// `vite build` makes the static site in dist/, whose zelk.wasm is fetched beside the page;
// `vite build --mode single` makes dist/zelk.html, one file holding everything (the module's
// bytes included) that works opened from the disk, with no request of any kind.
import { existsSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { defineConfig, type Plugin } from 'vite';

const moduleDir = resolve(process.env.ZELK_MODULE_DIR ?? resolve(import.meta.dirname, '../build/wasm/zelk'));
// `virtual:zelk-wasm` gives the bytes of zelk.wasm: fetched from the site, or built in.
function zelkWasm(single: boolean): Plugin {
  const id = 'virtual:zelk-wasm';
  return {
    name: 'zelk-wasm',
    resolveId: (source) => (source === id ? `\0${id}` : null),
    load(loaded) {
      if (loaded !== `\0${id}`) return null;
      const wasm = resolve(moduleDir, 'zelk.wasm');
      if (!existsSync(wasm)) this.error(`${wasm} is missing: build the preset wasm first`);
      const bytes = readFileSync(wasm);
      if (single) {
        return `const text = ${JSON.stringify(bytes.toString('base64'))};
export async function wasmBytes() {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}`;
      }
      const reference = this.emitFile({ type: 'asset', name: 'zelk.wasm', source: bytes });
      return `const url = import.meta.ROLLUP_FILE_URL_${reference};
export async function wasmBytes() {
  const response = await fetch(url);
  return new Uint8Array(await response.arrayBuffer());
}`;
    },
  };
}

// Puts the script and the style sheet into the page itself and names it zelk.html.
function singleFile(): Plugin {
  return {
    name: 'zelk-single-file',
    enforce: 'post',
    generateBundle(_options, bundle) {
      const page = bundle['index.html'];
      if (!page || page.type !== 'asset') return;
      let html = String(page.source);
      for (const [name, item] of Object.entries(bundle)) {
        if (item.type === 'chunk') {
          const code = item.code.replace(/<\/script/gi, '<\\/script');
          html = html.replace(new RegExp(`<script type="module" crossorigin src="[^"]*${name}"></script>`),
            () => `<script type="module">${code}</script>`);
          delete bundle[name];
        } else if (name.endsWith('.css')) {
          html = html.replace(new RegExp(`<link rel="stylesheet" crossorigin href="[^"]*${name}">`),
            () => `<style>${String(item.source)}</style>`);
          delete bundle[name];
        }
      }
      delete bundle['index.html'];
      this.emitFile({ type: 'asset', fileName: 'zelk.html', source: html });
    },
  };
}

export default defineConfig(({ mode }) => {
  const single = mode === 'single';
  return {
  base: './',
  resolve: { alias: { zelk: resolve(moduleDir, 'zelk.mjs') } },
  plugins: single ? [zelkWasm(true), singleFile()] : [zelkWasm(false)],
  // The sizing search's worker is built into the page's script and started from a blob (one
  // file works from the disk), as a classic script: a page opened from the disk may not start
  // a module worker from a blob.
  worker: { format: 'iife' },
  build: {
    outDir: 'dist',
    emptyOutDir: !single,
    target: 'es2022',
    assetsInlineLimit: single ? Number.MAX_SAFE_INTEGER : 4096,
    chunkSizeWarningLimit: 4096,
    modulePreload: false,
    rolldownOptions: {
      // The module's loader asks whether it runs as CommonJS; in the browser it does not.
      onwarn(warning, warn) {
        if (warning.code !== 'COMMONJS_VARIABLE_IN_ESM') warn(warning);
      },
    },
  },
  };
});
