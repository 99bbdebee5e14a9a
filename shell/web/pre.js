// Runs before the game starts: mounts the persistent data folder from the browser's
// IndexedDB (the game waits until it is read), puts the event server's address and the
// game's account from the page into the environment, fetches the phone's picture set, and
// gives the game the page's hooks.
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

// Copies the data folder to the browser's storage; a write while a copy is under way is
// copied again right after it, so the last write is always kept.
(() => {
  let busy = false;
  let again = false;
  Module.ravokSyncStorage = () => {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, (error) => {
      if (error) console.error('[Storage] cannot keep the game: ' + error);
      busy = false;
      Module.ravokStorageSyncs = (Module.ravokStorageSyncs || 0) + 1;
      if (again) { again = false; Module.ravokSyncStorage(); }
    });
  };
  addEventListener('pagehide', () => Module.ravokSyncStorage());
  addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') Module.ravokSyncStorage();
  });
})();

// Only the phone's own picture set is downloaded. ravok.data holds the 1x set every phone reads;
// once the code runs, it names the set the game will choose for this screen, and the game
// starts (main) when that set's package is in the file system.
Module.noInitialRun = true;
Module.onRuntimeInitialized = () => {
  let started = false;
  const start = () => {
    if (started) return;
    started = true;
    callMain([]);
  };
  const set = UTF8ToString(Module._ravok_sprite_set());
  if (set === '1x') { start(); return; }
  Module.monitorRunDependencies = (left) => { if (left === 0) start(); };
  const script = document.createElement('script');
  script.src = 'sprites-' + set + '.js';
  script.onerror = () => {
    console.error('[Resources] cannot load the ' + set + ' pictures: the game shows the 1x ones');
    start();
  };
  document.body.appendChild(script);
};
