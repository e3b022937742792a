// Loaded into node before the harness (node --require): writes a line on
// standard output, between the trace's lines, for every file the harness
// opens ("@open PATH") and wherever a room's making begins ("@room NAME",
// engine/web/node/files.cpp), so make_site.mjs can tell whose files are whose.
'use strict';
const fs = require('fs');
const openSync = fs.openSync;
fs.openSync = function (file, ...rest) {
  const fd = openSync.call(fs, file, ...rest);
  if (typeof file === 'string') fs.writeSync(1, '@open ' + file + '\n');
  return fd;
};
globalThis.roomcleanNoteGroup = (name) => fs.writeSync(1, '@room ' + name + '\n');
