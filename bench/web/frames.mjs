// Every animation frame a page runs, logged in window.frameLog: when it started (the frame's time
// and the callbacks' start) and how long the page's callbacks in it took.
export function logFrames(page) {
  return page.evaluateOnNewDocument(() => {
    window.frameLog = [];
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => raf((t) => {
      const start = performance.now();
      callback(t);
      window.frameLog.push({ t, start, ms: performance.now() - start });
    });
  });
}
