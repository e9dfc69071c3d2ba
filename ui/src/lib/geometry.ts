// Sizes of the preview hole, the native surface and the thumbnails; where a tooltip goes.

export interface Size {
  width: number;
  height: number;
}

/** Largest box of the project's aspect inside the pane, in whole CSS pixels. */
export function fitHole(projW: number, projH: number, boxW: number, boxH: number): Size {
  const aspect = projW / projH;
  let width = boxW;
  let height = boxW / aspect;
  if (height > boxH) {
    height = boxH;
    width = boxH * aspect;
  }
  return { width: Math.max(1, Math.floor(width) || 0), height: Math.max(1, Math.floor(height) || 0) };
}

/** Device-pixel size of a CSS length (at least 1). */
export function devicePixels(css: number, ratio: number): number {
  return Math.max(1, Math.round(css * (ratio > 0 ? ratio : 1)) || 0);
}

export type AspectShape = "landscape" | "portrait" | "square";

export function aspectShape(width: number, height: number): AspectShape {
  const r = width / height;
  if (r > 1.05) return "landscape";
  if (r < 0.95) return "portrait";
  return "square";
}

/** Component thumbnail size for the project's aspect. */
export function thumbSize(width: number, height: number): Size {
  switch (aspectShape(width, height)) {
    case "landscape":
      return { width: 320, height: 180 };
    case "portrait":
      return { width: 180, height: 320 };
    default:
      return { width: 240, height: 240 };
  }
}

export function thumbKey(kind: string, id: string, size: Size): string {
  return `${kind}/${id}@${size.width}x${size.height}`;
}

/** Pixel size asked of the title-card preview in the thumbnail dialog. */
export function thumbPreviewSize(projW: number, projH: number, devicePixelRatio: number): Size {
  const r = projW / projH;
  const ratio = Math.min(2, devicePixelRatio > 0 ? devicePixelRatio : 1);
  let width = 640;
  let height = 640 / r;
  if (height > 400) {
    height = 400;
    width = 400 * r;
  }
  return { width: Math.round(width * ratio), height: Math.round(height * ratio) };
}

/** "1920x1080" form used by the canvas-format controls. */
export function sizeValue(width: number, height: number): string {
  return `${width}x${height}`;
}

export function parseSizeValue(value: string): Size | null {
  const m = /^(\d+)x(\d+)$/.exec(value);
  return m ? { width: Number(m[1]), height: Number(m[2]) } : null;
}

const TIP_MARGIN = 4; // from the window's edges
const TIP_GAP = 16; // below the pointer, clear of the cursor

/**
 * Where a tooltip of `width` × `height` goes for the pointer at (x, y) in a
 * `viewW` × `viewH` window: below and to the right of the pointer, moved left
 * and above it as far as it must to stay inside.
 */
export function tipPlace(x: number, y: number, width: number, height: number, viewW: number, viewH: number): { left: number; top: number } {
  const left = Math.max(TIP_MARGIN, Math.min(x, viewW - TIP_MARGIN - width));
  const below = y + TIP_GAP;
  const top = below + height <= viewH - TIP_MARGIN ? below : Math.max(TIP_MARGIN, y - TIP_GAP / 2 - height);
  return { left, top };
}
