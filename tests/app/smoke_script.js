// Driven by window_smoke_test.cpp inside the real window: one command through
// the bridge, the page's content-security policy, the preview attached over
// the page, and an export whose events reach the page. Each step prints a
// "SMOKE" line on the console.
(async () => {
  const post = (cmd, args) =>
    window.webkit.messageHandlers.sorvel.postMessage(JSON.stringify({ cmd, args }));
  const seen = window.__sorvelEmit;
  window.__sorvelEmit = (name, payload) => {
    console.log("SMOKE event " + name + " " + JSON.stringify(payload));
    if (seen) seen(name, payload);
  };
  const fonts = JSON.parse(await post("font_options", {}));
  console.log("SMOKE reply font_options " + fonts.length);
  // The content-security policy: a remote image and an inline script are
  // refused, a data: image loads.
  const refused = [];
  document.addEventListener("securitypolicyviolation", (e) => refused.push(e.violatedDirective));
  const image = (src) =>
    new Promise((resolve) => {
      const img = new Image();
      img.onload = () => resolve("loaded");
      img.onerror = () => resolve("failed");
      img.src = src;
    });
  const dataImage = await image(
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg=="
  );
  await image("https://example.invalid/x.png");
  const inline = document.createElement("script");
  inline.textContent = "window.__smokeInline = true;";
  document.body.appendChild(inline);
  await new Promise((resolve) => setTimeout(resolve, 200));
  console.log("SMOKE csp data-image " + dataImage + " inline-ran " + (window.__smokeInline === true) +
    " refused " + refused.map((d) => d.split(" ")[0]).sort().join(","));
  try {
    await post("load_project", { id: 5 });
  } catch (e) {
    console.log("SMOKE rejected " + (e && e.message !== undefined ? e.message : e));
  }
  const project = JSON.parse(await post("new_project", {}));
  project.title = "Smoke";
  project.width = 1280;
  project.height = 720;
  project.lines = [{ id: "l1", text: "Hello Sorvel", kind: "chorus", startSec: 0 }];
  await post("preview_attach", { project, paneW: 640, paneH: 360, x: 320, y: 200, w: 640, h: 360 });
  await post("preview_render", { project, frame: 30 });
  console.log("SMOKE preview attached");
  const small = { ...project, width: 160, height: 96, fps: 10 };
  const out = await post("export_video_cmd", { project: small, outPath: "__OUT__", endLineId: "l1" });
  console.log("SMOKE export " + JSON.parse(out));
})().catch((e) => console.log("SMOKE error " + e));
