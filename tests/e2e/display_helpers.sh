# Shell helpers that drive a program through the X display with xdotool and
# ImageMagick's import; sourced by the end-to-end test and the package check.

# Waits until the command succeeds, at most $1 seconds.
wait_for() {
  local seconds="$1"; shift
  for _ in $(seq $((seconds * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# The first visible window whose name matches, asked again for up to five
# seconds: a search that meets a window vanishing under it (Wine makes and
# ends windows of its own) fails with an X error and is only repeated.
visible_window() {
  local found=""
  for _ in $(seq 50); do
    found="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)" || found=""
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

# The colour of one pixel of the screen, as "r,g,b".
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 rgb:- 2>/dev/null | od -An -tu1 | awk '{print $1","$2","$3}'
}

# Clicks at a point of a window's client area (no window manager: the
# window's origin is its client area's origin).
click() { xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"; }
double_click() { xdotool mousemove --window "$1" "$2" "$3" click --repeat 2 --delay 80 1; }

# Whether the main window's Macro Autorun indicator is red (the controller's
# flags have arrived), given its client area's origin; read beside the mark
# that the square carries in its middle.
autorun_indicator_red() { [ "$(pixel $(($1 + 27)) $(($2 + 211)))" = "255,0,0" ]; }

# Whether the mark in the Macro Autorun indicator stands in the middle of
# its square: the dark pixels' bounds centred on the red or green fill's,
# within a pixel either way. Reads 24 x 24 pixels around the square, given
# the client area's origin.
autorun_mark_centred() {
  import -window root -crop "24x24+$(($1 + 20))+$(($2 + 204))" -depth 8 rgb:- 2>/dev/null | od -An -v -tu1 -w3 |
    awk 'function widen(b, x, y) {
           if (!(b "l" in edge) || x < edge[b "l"]) edge[b "l"] = x
           if (!(b "r" in edge) || x > edge[b "r"]) edge[b "r"] = x
           if (!(b "t" in edge) || y < edge[b "t"]) edge[b "t"] = y
           if (!(b "b" in edge) || y > edge[b "b"]) edge[b "b"] = y
         }
         { x = (NR - 1) % 24; y = int((NR - 1) / 24) }
         $1 < 60 && $2 < 60 && $3 < 60 { widen("mark", x, y) }
         ($1 > 200 && $2 < 60 && $3 < 60) || ($1 < 60 && $2 > 200 && $3 < 60) { widen("fill", x, y) }
         END {
           if (!("markl" in edge) || !("filll" in edge)) exit 1
           across = edge["markl"] + edge["markr"] - edge["filll"] - edge["fillr"]
           down = edge["markt"] + edge["markb"] - edge["fillt"] - edge["fillb"]
           exit (across * across <= 4 && down * down <= 4) ? 0 : 1
         }'
}

window_origin() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y"
}

# The height of the main window's menu bar: the window's height beyond its
# 547-pixel client area (no window manager, so no frame around it).
menu_bar_height() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo $((HEIGHT - 547))
}

# Clicks at a point of the main window's client area, given `main` and `menu_bar`.
click_main() { click "$main" "$1" $(($2 + menu_bar)); }
