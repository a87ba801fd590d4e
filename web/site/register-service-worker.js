// The service worker keeps the release's files for use without the network. Where the browser
// has none (an insecure origin, a private window) the pages simply need the network.
// The worker is told when the page has loaded: a new release takes over only when no page loads.
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register(new URL('service-worker.js', import.meta.url))
    .catch((error) => console.warn(`pokercalcs: no offline use: ${error}`));
  window.addEventListener('load', () => navigator.serviceWorker.controller?.postMessage('loaded'));
}
