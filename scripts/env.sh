# Shared settings of the build scripts; sourced, not run.
MV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
MV_CACHE="${MORLAVEN_CACHE:-$HOME/.cache/morlaven}"
export CCACHE_DIR="${CCACHE_DIR:-$MV_CACHE/ccache}"
export CCACHE_BASEDIR="$MV_ROOT"
# Every clone reuses what an earlier one compiled: the working directory stays out of
# the hash, and the debug information names paths relative to the checkout.
export CCACHE_NOHASHDIR=1
export WINEPREFIX="${MORLAVEN_WINEPREFIX:-$MV_CACHE/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
# Never offer to download Mono or Gecko, and write no menu entries or file types of the
# prefix into the host's home (Wine's menu builder).
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export WINEARCH=win64
# The win64 test executables (tests/CMakeLists.txt's suites) and the test build of the program.
MV_WINE_TEST_EXES="test_foundation.exe test_raster.exe test_filters.exe test_toolkit.exe test_document.exe
  test_app_core.exe test_app.exe test_fileformats.exe test_editor.exe test_dialogs.exe test_panels.exe test_filterui.exe test_browser.exe
  test_presets.exe test_batch.exe MorlavenProTestHook.exe"
MV_JOBS="$(nproc)"

mv_configure_native() {
  cmake -S "$MV_ROOT" -B "$MV_ROOT/build/native" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMV_SANITIZE=ON -DMV_BENCH=ON \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
}

# The libFuzzer targets of fuzz/ over the platform-free libraries, built with clang.
mv_configure_fuzz() {
  cmake -S "$MV_ROOT" -B "$MV_ROOT/build/fuzz" -G Ninja \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMV_FUZZ=ON \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
}

mv_configure_win() {
  local deps
  deps="$("$MV_ROOT/scripts/deps-win.sh" | tail -1)"
  cmake -S "$MV_ROOT" -B "$MV_ROOT/build/win64" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$MV_ROOT/cmake/toolchain-mingw64.cmake" \
    -DMV_DEPS_PREFIX="$deps" -DCMAKE_PREFIX_PATH="$deps" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
}

# A Wine prefix of the project's own, made once.
mv_wine_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine: creating prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
  # The user's Desktop, Documents, Pictures and the rest are the prefix's own folders:
  # Wine links them into the host's home, where the tests' files and the browser's
  # folders would land. Wine links only a folder that is missing, so these stay.
  local folder
  for folder in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$folder" ]; then rm -f "$folder" && mkdir -p "$folder"; fi
  done
  # The caption buttons draw their glyphs with Marlett; a prefix made without it
  # shows letters in their place.
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ ! -f "$fonts/marlett.ttf" ]; then
    local f
    for f in /usr/share/wine/fonts/marlett.ttf /usr/lib/wine/fonts/marlett.ttf /opt/wine*/share/wine/fonts/marlett.ttf; do
      if [ -f "$f" ]; then mkdir -p "$fonts" && cp "$f" "$fonts/"; break; fi
    done
  fi
  # The font browser's tests look for a symbol face: Wine's own Wingdings.
  if [ ! -f "$fonts/wingding.ttf" ]; then
    local w
    for w in /usr/share/wine/fonts/wingding.ttf /usr/lib/wine/fonts/wingding.ttf /opt/wine*/share/wine/fonts/wingding.ttf; do
      if [ -f "$w" ]; then mkdir -p "$fonts" && cp "$w" "$fonts/"; break; fi
    done
  fi
  # Wine has no "Arial" of its own: the metric-compatible Liberation faces stand in
  # for the core faces (text measuring and glyph outlines ask for them by name).
  if ! grep -q '^"Arial"="Liberation Sans"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    local key='HKCU\Software\Wine\Fonts\Replacements'
    wine reg add "$key" /v Arial /d "Liberation Sans" /f >/dev/null 2>&1 || true
    wine reg add "$key" /v "Times New Roman" /d "Liberation Serif" /f >/dev/null 2>&1 || true
    wine reg add "$key" /v "Courier New" /d "Liberation Mono" /f >/dev/null 2>&1 || true
    wineserver -w
  fi
  # The text layer's fallback faces for complex scripts: DejaVu Sans has Hebrew and
  # Arabic, NanumGothic Hangul. The Korean name goes in as UTF-16, whatever the locale.
  if ! grep -q '^"Tahoma"="DejaVu Sans"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    local reg="$WINEPREFIX/drive_c/mv-text-fonts.reg"
    { printf '\xff\xfe'; printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"Tahoma"="DejaVu Sans"\r\n"\xeb\x8f\x8b\xec\x9b\x80"="NanumGothic"\r\n' | iconv -f UTF-8 -t UTF-16LE; } >"$reg"
    wine reg import 'C:\mv-text-fonts.reg' >/dev/null 2>&1 || true
    rm -f "$reg"
    wineserver -w
  fi
  # Wine's interface faces have no Hangul and no emoji. As on a Korean system, each face
  # the program and Wine's own windows ask for links NanumGothic, then Symbola, under it:
  # text drawn with the face takes what it lacks from them. Wine looks up a bold font's
  # links (the title bars') under "<face> Bold".
  if ! grep -q '^"DejaVu Sans Bold"=str(7):"NanumGothicBold' "$WINEPREFIX/system.reg" 2>/dev/null; then
    local key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' face
    for face in "MS Shell Dlg" "MS Shell Dlg 2" Tahoma "DejaVu Sans" "Microsoft Sans Serif" "MS Sans Serif" \
                "Segoe UI" Arial "Liberation Sans" "Lucida Sans Unicode" System; do
      wine reg add "$key" /v "$face" /t REG_MULTI_SZ /d 'NanumGothic.ttf,NanumGothic\0Symbola_hint.ttf,Symbola' /f \
        >/dev/null 2>&1 || true
      wine reg add "$key" /v "$face Bold" /t REG_MULTI_SZ \
        /d 'NanumGothicBold.ttf,NanumGothic\0NanumGothic.ttf,NanumGothic\0Symbola_hint.ttf,Symbola' /f >/dev/null 2>&1 || true
    done
    wineserver -w
  fi
  # A crashed test ends at once with Wine's one-line report: the debugger Wine starts
  # by default (also when the entry is missing) kept a crashed suite alive until its
  # time limit. A debugger that cannot start lets the process end.
  if ! grep -q '^"Debugger"="mv-no-debugger.exe' "$WINEPREFIX/system.reg" 2>/dev/null; then
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
      /d 'mv-no-debugger.exe %ld %ld' /f >/dev/null 2>&1 || true
    wineserver -w
  fi
  # The test executables' windows are left to Wine rather than to a window manager:
  # under Xvfb there is none, and Wine waited two seconds for it each time a test hid
  # or destroyed an activated top-level window.
  local exe missing=()
  for exe in $MV_WINE_TEST_EXES; do
    grep -q "^\[Software\\\\\\\\Wine\\\\\\\\AppDefaults\\\\\\\\$exe\\\\\\\\X11 Driver\]" "$WINEPREFIX/user.reg" 2>/dev/null ||
      missing+=("$exe")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local reg="$WINEPREFIX/drive_c/mv-test-windows.reg"
    {
      printf 'REGEDIT4\r\n'
      for exe in "${missing[@]}"; do
        printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\%s\\X11 Driver]\r\n"Managed"="N"\r\n' "$exe"
      done
    } >"$reg"
    wine regedit /S 'C:\mv-test-windows.reg' >/dev/null 2>&1 || true
    rm -f "$reg"
    wineserver -w
  fi
}

# The second desktop's prefix (scripts/wine_test.sh, MV_DESKTOP=2): a fresh copy of the
# first, so both lanes of windowed tests start from the same state.
mv_second_wine_prefix() {
  local second="$WINEPREFIX-second"
  WINEPREFIX="$second" wineserver -k >/dev/null 2>&1 || true
  # The first prefix's server has written its registry before the copy.
  wineserver -w
  rm -rf "$second" && cp -a "$WINEPREFIX" "$second"
}
