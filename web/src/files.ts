// Files in and out of the browser: a project chosen with the file picker or dropped on the
// page, files saved as downloads or (where the browser has it) through a save dialog, and
// pictures as SVG or PNG.

type FileTypes = Array<{ description: string; accept: Record<string, string[]> }>;
type Permission = 'granted' | 'denied' | 'prompt';
interface WritableHandle extends FileSystemFileHandle {
  queryPermission?(options: { mode: 'readwrite' }): Promise<Permission>;
  requestPermission?(options: { mode: 'readwrite' }): Promise<Permission>;
}
interface FilePickers {
  showOpenFilePicker?(options: { types: FileTypes; multiple?: boolean }): Promise<FileSystemFileHandle[]>;
  showSaveFilePicker?(options: { suggestedName: string; types: FileTypes }): Promise<FileSystemFileHandle>;
}
const pickers = window as unknown as FilePickers;

/** A file the user chose: its name, bytes and, where the browser gives one, its handle. */
export interface ChosenFile {
  name: string;
  bytes: Uint8Array;
  handle?: FileSystemFileHandle | null;
}

export async function readChosen(file: File): Promise<ChosenFile> {
  return { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
}

/** Whether the browser can write to a file the user chose (File System Access). */
export function canWriteFiles(): boolean {
  return typeof pickers.showSaveFilePicker === 'function';
}

/**
 * Asks for a project file with the browser's file picker: one whose handle is kept, so that
 * Save writes to it, where the browser can; null when none is chosen.
 */
export async function pickFile(accept: string, description: string): Promise<ChosenFile | null> {
  if (typeof pickers.showOpenFilePicker === 'function' && canWriteFiles()) {
    try {
      const [handle] = await pickers.showOpenFilePicker({ types: [{ description, accept: { 'application/octet-stream': [accept] } }] });
      if (!handle) return null;
      return { ...(await readChosen(await handle.getFile())), handle };
    } catch (error) {
      if (error instanceof DOMException && error.name === 'AbortError') return null;
      throw error;
    }
  }
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = accept;
    input.addEventListener('change', () => {
      const file = input.files?.[0];
      resolve(file ? readChosen(file) : null);
    });
    input.addEventListener('cancel', () => resolve(null));
    input.click();
  });
}

/** The file to save to, chosen in the browser's save dialog; null when the user cancels. */
export async function pickSaveFile(name: string, description: string, extension: string): Promise<FileSystemFileHandle | null> {
  try {
    return await (pickers.showSaveFilePicker as NonNullable<FilePickers['showSaveFilePicker']>)({
      suggestedName: name, types: [{ description, accept: { 'application/octet-stream': [extension] } }] });
  } catch (error) {
    if (error instanceof DOMException && error.name === 'AbortError') return null;
    throw error;
  }
}

/** Writes a file through its handle, asking for leave to write once where it is not given. */
export async function writeFile(handle: FileSystemFileHandle, data: Blob): Promise<void> {
  const file = handle as WritableHandle;
  const mode = { mode: 'readwrite' } as const;
  if (file.queryPermission && (await file.queryPermission(mode)) !== 'granted' &&
      (await file.requestPermission?.(mode)) !== 'granted') {
    throw new DOMException('the browser was not given leave to write to it', 'NotAllowedError');
  }
  const writable = await file.createWritable();
  await writable.write(data);
  await writable.close();
}

/** The bytes of a file as a blob to save. */
export function blobOf(bytes: Uint8Array): Blob {
  return new Blob([bytes as Uint8Array<ArrayBuffer>], { type: 'application/octet-stream' });
}

/** Hands bytes to the browser as a download with that name. */
export function download(name: string, data: Blob): void {
  const url = URL.createObjectURL(data);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

/**
 * Saves a file the app makes (a picture): through the browser's save dialog where it has one,
 * else as a download. False when the user cancelled.
 */
export async function saveFile(name: string, data: Blob, description: string, extension: string): Promise<boolean> {
  if (!canWriteFiles()) {
    download(name, data);
    return true;
  }
  const handle = await pickSaveFile(name, description, extension);
  if (!handle) return false;
  await writeFile(handle, data);
  return true;
}

/** The PNG of an SVG document, at `scale` pixels to each of the picture's pixels. */
export async function pngOfSvg(svg: string, scale = 2): Promise<Blob> {
  const image = new Image();
  image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = Math.round(image.naturalWidth * scale);
  canvas.height = Math.round(image.naturalHeight * scale);
  const context = canvas.getContext('2d');
  if (!context) throw new Error('no canvas');
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.drawImage(image, 0, 0, canvas.width, canvas.height);
  return new Promise((resolve, reject) => canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no PNG'))), 'image/png'));
}
