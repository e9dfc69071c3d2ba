// Builds the editor page into dist/ (the three files the executable embeds) and a
// copy wired to the fake back end into dist-fake/ for viewing in a plain browser.
// With --tests, bundles the node tests into build-tests/ instead.
import { build } from "esbuild";
import { mkdir, readFile, readdir, rm, writeFile, copyFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const root = dirname(fileURLToPath(import.meta.url));
// The asset names the executable serves the page under.
const SCRIPT = "assets/index-CSuq1OZ2.js";
const STYLE = "assets/index-B3TU0mAf.css";

async function buildTests() {
  const out = join(root, "build-tests");
  await rm(out, { recursive: true, force: true });
  const tests = (await readdir(join(root, "tests"))).filter((f) => f.endsWith(".test.ts"));
  await build({
    entryPoints: tests.map((f) => join(root, "tests", f)),
    outdir: out,
    outExtension: { ".js": ".mjs" },
    bundle: true,
    platform: "node",
    format: "esm",
    target: "node20",
    logLevel: "warning",
    // The browser tests drive Chromium through it; it stays a node module.
    external: ["playwright-core"],
  });
}

function page(extraHead) {
  return readFile(join(root, "index.html"), "utf8").then((html) =>
    html
      .replace("<!--STYLES-->", `${extraHead}<link rel="stylesheet" href="./${STYLE}">`)
      .replace("<!--SCRIPTS-->", `<script src="./${SCRIPT}"></script>`),
  );
}

async function buildPage() {
  const dist = join(root, "dist");
  const fake = join(root, "dist-fake");
  await rm(dist, { recursive: true, force: true });
  await rm(fake, { recursive: true, force: true });
  await mkdir(join(dist, "assets"), { recursive: true });
  await mkdir(join(fake, "assets"), { recursive: true });
  const common = { bundle: true, minify: true, logLevel: "warning", legalComments: "none" };
  await build({ ...common, entryPoints: [join(root, "src/main.ts")], outfile: join(dist, SCRIPT), format: "iife", target: "es2020" });
  await build({ ...common, entryPoints: [join(root, "src/style.css")], outfile: join(dist, STYLE) });
  await writeFile(join(dist, "index.html"), await page(""));

  await build({ ...common, minify: false, entryPoints: [join(root, "fake/fake-bridge.ts")], outfile: join(fake, "fake-bridge.js"), format: "iife", target: "es2020" });
  await copyFile(join(dist, SCRIPT), join(fake, SCRIPT));
  await copyFile(join(dist, STYLE), join(fake, STYLE));
  await writeFile(join(fake, "index.html"), await page('<script src="./fake-bridge.js"></script>\n'));
}

if (process.argv.includes("--tests")) await buildTests();
else await buildPage();
