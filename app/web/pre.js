// Runs in the page before the game's main: where the game finds its data and keeps its files, and the
// copies of the saved files to IndexedDB, so that progress outlives a reload and a closed tab.
// ?level=N starts level N straight from the menu (for measuring a level's frames).
(function () {
  var level = /[?&]level=(\d+)/.exec(location.search);
  if (level) Module.arguments = ['--level', level[1]];
})();
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.SDL_VIDEODRIVER = 'emscripten';
  // The browser's language, as a desktop's would be given ("de-AT" as de_AT).
  var lang = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
  ENV.LANG = lang.replace('-', '_').replace(/[^A-Za-z0-9_]/g, '') + '.UTF-8';
  ENV.PD_RESOURCE_DIR = '/assets';
  ENV.XDG_DATA_HOME = '/save/data';
  ENV.XDG_CONFIG_HOME = '/save/config';
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  // main waits until the saved files are back from IndexedDB.
  addRunDependency('pd-saved-files');
  FS.syncfs(true, function (err) {
    if (err) {
      var why = String(err && (err.message || err.name || err.errno) || err);
      console.error('pitchdash: the saved files cannot be read from the browser\'s storage: ' + why);
      if (Module.pdOnStorageError) Module.pdOnStorageError(why);
    }
    removeRunDependency('pd-saved-files');
  });
});

// A copy to IndexedDB after every save; saves made while one is running go in the next one.
(function () {
  var running = false;
  var again = false;
  function done(err) {
    running = false;
    var why = err ? String(err.message || err.name || err.errno || err) : '';
    Module.ccall('pd_storage_flushed', null, ['number', 'string'], [err ? 0 : 1, why]);
    if (err && Module.pdOnStorageError) Module.pdOnStorageError(why);
    if (again) {
      again = false;
      Module.pdFlush();
    }
  }
  Module.pdFlush = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    // At once: the save may be the last thing a closing tab does.
    try {
      FS.syncfs(false, done);
    } catch (e) {
      done(e);
    }
  };
})();

// Out of sight, the game pauses and saves (a phone's app sent to the background does the same).
(function () {
  function hidden(h) {
    if (typeof Module._pd_page_hidden === 'function' && runtimeInitialized) Module._pd_page_hidden(h ? 1 : 0);
  }
  document.addEventListener('visibilitychange', function () { hidden(document.visibilityState === 'hidden'); });
  window.addEventListener('pagehide', function () { hidden(true); });
})();
