// What a settings control shows for a stored value. The drawing reads the
// configuration leniently (a value of the wrong type, a choice that no longer
// exists, a number out of bounds give way to the default or the bound), so
// the control shows that same value rather than one that is not drawn.
import type { Field } from "../types";

export function shownSetting(field: Field, stored: unknown): unknown {
  if (stored === undefined || stored === null) return field.default;
  switch (field.control) {
    case "toggle":
      return typeof stored === "boolean" ? stored : field.default;
    case "select":
      return typeof stored === "string" && (field.options ?? []).some((o) => o.value === stored) ? stored : field.default;
    case "slider": {
      if (typeof stored !== "number") return field.default;
      let v = stored;
      if (field.min !== undefined) v = Math.max(v, field.min);
      if (field.max !== undefined) v = Math.min(v, field.max);
      return Number.isFinite(v) ? v : field.default;
    }
    default: // colour and text
      return typeof stored === "string" ? stored : field.default;
  }
}
