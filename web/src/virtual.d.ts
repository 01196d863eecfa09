declare module 'virtual:zelk-wasm' {
  /** The bytes of zelk.wasm: fetched beside the page, or built into it. */
  export function wasmBytes(): Promise<Uint8Array>;
}
