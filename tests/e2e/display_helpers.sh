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
