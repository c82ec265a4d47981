#!/usr/bin/env bash
# No handler of the program waits in a loop of its own: no exec() of a menu,
# a dialog or an event loop, no processEvents, no static dialog getter, in
# any source of the program. The application's own loop, started once by its
# entry, is the only one.
set -euo pipefail
sources=${1:?usage: no_nested_loops.sh SOURCE_DIRECTORY}
found=$(grep -rnE '(\.|->)exec\(|::exec\(|processEvents|QEventLoop|QFileDialog::get|QMessageBox::(information|warning|critical|question|about)|QInputDialog::get|QColorDialog::get|QFontDialog::get' \
  "$sources" | grep -v 'return QApplication::exec();' || true)
if [ -n "$found" ]; then
  echo "a loop on the stack of a handler:"
  echo "$found"
  exit 1
fi
