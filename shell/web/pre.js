// Runs before the game starts: mounts the persistent data folder from the browser's
// IndexedDB (the game waits until it is read), and puts the event server's address and the
// game's account from the page into the environment. The page (index.html) has downloaded the
// game's packages and the phone's picture set and gives the game its hooks.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  const server = Module.ravokServer || {};
  if (server.url) ENV.RAVOK_SERVER_URL = server.url;
  if (server.user) ENV.RAVOK_SERVER_USER = server.user;
  if (server.app_password) ENV.RAVOK_SERVER_PASSWORD = server.app_password;

  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('ravok-storage');
  FS.syncfs(true, (error) => {
    if (error) console.error('[Storage] cannot read the saved game: ' + error);
    removeRunDependency('ravok-storage');
  });
});

// The wasm heap's size now, for the benchmark.
Module.ravokHeapBytes = () => HEAP8.length;

// Copies the data folder to the browser's storage after each write of the game. Wrote() counts
// a write; Kept() is true once IndexedDB has committed every write counted so far. A write
// while a copy is under way is copied again right after it, so the last write is always kept;
// a copy that fails is reported and counts as done, so the game is never held for good.
(() => {
  let written = 0;
  let kept = 0;
  let busy = false;
  const copy = () => {
    busy = true;
    const upTo = written;
    FS.syncfs(false, (error) => {
      if (error) console.error('[Storage] cannot keep the game: ' + error);
      busy = false;
      kept = upTo;
      Module.ravokStorageSyncs = (Module.ravokStorageSyncs || 0) + 1;
      if (kept < written) copy();
    });
  };
  Module.ravokStorage = {
    Wrote: () => {
      written++;
      if (!busy) copy();
    },
    Kept: () => kept >= written,
  };
})();
