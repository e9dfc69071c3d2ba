/** File-name stem from a project title: ASCII letters and digits joined by "-". */
export function slugify(title: string): string {
  const slug = (title || "export").replace(/[^A-Za-z0-9]+/g, "-").replace(/^-+|-+$/g, "");
  return slug || "export";
}
