#!/usr/bin/env bash
# Installs what the reference tool needs: Debian's chromium and the tool's own
# npm packages (puppeteer-core, @mediapipe/hands). Not needed by the
# application or its tests.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v chromium >/dev/null; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends chromium >/dev/null
fi
cd "$here" && npm install --no-audit --no-fund --silent
