// The page around the game: checks for WebGL2, loads the game with a bar that
// shows the download, and keeps the
// result of each ended level for whoever watches the page (window.sniperResults,
// and the data-sniper-result attribute of the page's root element).
'use strict';

(function () {
  var loading = document.getElementById('loading');
  var fill = document.getElementById('loading-fill');
  var loadingText = document.getElementById('loading-text');

  function showMessage(text) {
    loading.classList.add('hidden');
    document.getElementById('message-text').textContent = text;
    document.getElementById('message').classList.remove('hidden');
  }

  // A message with one button that leads on.
  function showChoice(text, label, onPress) {
    showMessage(text);
    var action = document.getElementById('message-action');
    action.textContent = label;
    action.classList.remove('hidden');
    action.onclick = function () {
      action.classList.add('hidden');
      document.getElementById('message').classList.add('hidden');
      onPress();
    };
    action.focus();
  }

  var notice = document.getElementById('notice');
  document.getElementById('notice-close').addEventListener('click', function () { notice.classList.add('hidden'); });

  function hasWebGl2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  if (!hasWebGl2()) {
    showMessage('This game draws with WebGL2, and this browser does not offer it, or has it turned off. ' +
                'Try a recent browser, or turn on its hardware acceleration in its settings.');
    document.documentElement.dataset.sniperState = 'no-webgl2';
    return;
  }

  // What the address may ask for: the level to open on (as --level), nothing else.
  function argumentsFromAddress() {
    var level = new URLSearchParams(window.location.search).get('level');
    return level !== null && /^[0-9]{1,3}$/.test(level) ? ['--level', level] : [];
  }

  // The download: the program (streamed here) and the content package (which
  // the loader reports through setStatus), each counted once its size is known.
  var progress = { program: [0, 0], content: [0, 0] };
  function showProgress() {
    var done = progress.program[0] + progress.content[0];
    var total = progress.program[1] + progress.content[1];
    var share = total > 0 ? done / total : 0;
    fill.style.width = Math.round(share * 100) + '%';
    loadingText.textContent = total > 0 ? 'Loading… ' + (done / 1048576).toFixed(1) + ' of ' +
                                              (total / 1048576).toFixed(1) + ' MB' : 'Loading…';
  }

  function fetchWithProgress(url) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      var total = Number(response.headers.get('Content-Length')) || 0;
      progress.program = [0, total];
      if (!response.body || !total) return response.arrayBuffer();
      var reader = response.body.getReader();
      var bytes = new Uint8Array(total);
      var at = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) return bytes.buffer.slice(0, at);
          if (at + step.value.length > bytes.length) {
            var larger = new Uint8Array(Math.max(bytes.length * 2, at + step.value.length));
            larger.set(bytes.subarray(0, at));
            bytes = larger;
          }
          bytes.set(step.value, at);
          at += step.value.length;
          progress.program[0] = Math.min(at, total);
          showProgress();
          return pump();
        });
      }
      return pump();
    });
  }

  window.sniperResults = [];
  var started = false;
  var lastProblem = '';  // the game's last "sniper: ..." line, the reason it gives when it cannot start

  var Module = {
    canvas: document.getElementById('canvas'),
    arguments: argumentsFromAddress(),
    print: function (text) { console.log(text); },
    printErr: function (text) {
      if (/^sniper: /.test(text)) lastProblem = text.replace(/^sniper: /, '');
      console.warn(text);
    },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        progress.content = [Number(m[1]), Number(m[2])];
        showProgress();
      }
    },
    instantiateWasm: function (imports, receiveInstance) {
      fetchWithProgress('sniper.wasm')
        .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
        .then(function (result) { receiveInstance(result.instance, result.module); })
        .catch(function (error) {
          showMessage('The game could not be loaded (' + error.message + '). Check the connection and reload the page.');
          document.documentElement.dataset.sniperState = 'failed';
        });
      return {};
    },
    onRuntimeInitialized: function () {
      started = true;
      loading.classList.add('hidden');
      document.documentElement.dataset.sniperState = 'running';
    },
    onAbort: function (what) {
      showMessage('The game stopped on an error (' + what + '). Reload the page to play again.');
      document.documentElement.dataset.sniperState = 'failed';
    },
    // Called by the game when it stops without having started.
    sniperStopped: function (code) {
      showMessage('The game could not start' + (lastProblem ? ': ' + lastProblem : '') + '.');
      // What the address asked for may be the cause: the plain page is a way on.
      if (window.location.search) document.getElementById('message-restart').classList.remove('hidden');
      document.documentElement.dataset.sniperState = 'stopped-' + code;
    },
    // The storage's calls (persistent_storage.js): the folder is another tab's,
    // another tab took it over, or a copy to the store failed.
    sniperOtherTab: function (takeOver) {
      showChoice('The game is open in another tab of this browser. Play here instead? Your progress is read ' +
                 'afresh, and the other tab stops saving.', 'PLAY HERE', function () {
        loading.classList.remove('hidden');
        takeOver();
      });
      document.documentElement.dataset.sniperState = 'other-tab';
    },
    sniperTakenOver: function () {
      showChoice('The game was opened in another tab, which now keeps your progress; this tab no longer saves.',
                 'PLAY HERE', function () {
        sessionStorage.setItem('sniper-take-over', '1');
        window.location.reload();
      });
      document.documentElement.dataset.sniperState = 'taken-over';
    },
    sniperStoreFailed: function (reason) {
      console.warn('the data folder could not be stored: ' + reason);
      document.getElementById('notice-text').textContent =
          'Your progress could not be saved in this browser. Let this site keep data, then reload.';
      notice.classList.remove('hidden');
      document.documentElement.dataset.sniperStorage = 'failed';
    },
    // Called by the game with each ended level's result line (JSON).
    sniperReport: function (line) {
      var result = JSON.parse(line);
      window.sniperResults.push(result);
      document.documentElement.dataset.sniperResult = result.result;
    },
  };
  window.Module = Module;

  // The game draws nothing, and stands still, while the page is hidden or
  // behind the "turn your phone" notice (page.css shows it on the same query).
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  function updateDrawing() { Module.sniperDrawingPaused = document.hidden || upright.matches; }
  document.addEventListener('visibilitychange', updateDrawing);
  if (upright.addEventListener) upright.addEventListener('change', updateDrawing);
  else upright.addListener(updateDrawing);
  updateDrawing();

  // The canvas takes the keyboard once touched, so keys reach the game; a long
  // press opens no menu.
  Module.canvas.addEventListener('pointerdown', function () { Module.canvas.focus(); });
  Module.canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  var script = document.createElement('script');
  script.src = 'sniper.js';
  script.onerror = function () {
    if (!started) showMessage('The game could not be loaded. Check the connection and reload the page.');
  };
  document.body.appendChild(script);
})();
