// The service worker keeps the release's files for use without the network. Where the browser
// has none (an insecure origin, a private window) the pages simply need the network.
// It is registered once the page has loaded and its calculator has started, so that it finds the
// page's files in the browser's HTTP cache and a first visit downloads them only once.
// The worker is told when the page has loaded: a new release takes over only when no page loads.
import { startSettled } from './page-start.js';

if ('serviceWorker' in navigator) {
  const loaded = new Promise((resolve) => {
    if (document.readyState === 'complete') {
      resolve();
    } else {
      window.addEventListener('load', resolve, { once: true });
    }
  });
  Promise.all([loaded, startSettled])
    .then(() => navigator.serviceWorker.register(new URL('service-worker.js', import.meta.url)))
    .catch((error) => console.warn(`pokercalcs: no offline use: ${error}`));
  window.addEventListener('load', () => navigator.serviceWorker.controller?.postMessage('loaded'));
}
