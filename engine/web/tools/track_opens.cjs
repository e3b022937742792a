// Loaded into node before the harness (node --require): writes a line
// "@open PATH" on standard output, between the trace's lines, for every file
// the harness opens, so make_site.mjs can tell which screen opens which file.
'use strict';
const fs = require('fs');
const openSync = fs.openSync;
fs.openSync = function (file, ...rest) {
  const fd = openSync.call(fs, file, ...rest);
  if (typeof file === 'string') fs.writeSync(1, '@open ' + file + '\n');
  return fd;
};
