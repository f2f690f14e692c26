#!/usr/bin/env bash
# The package, as a user gets it: built with CPack, unpacked outside the build folder, started
# from another folder offscreen against a fresh database of the test server.
#   package_test.sh BUILD_DIR VERSION
# Skipped (77) without ERP_TEST_DATABASE_URL.
set -euo pipefail
build=$1
version=$2
name=velkordin-erp-$version-linux-x86_64
[[ -n ${ERP_TEST_DATABASE_URL:-} ]] || { echo "ERP_TEST_DATABASE_URL not set"; exit 77; }

work=$(mktemp -d /tmp/erp-package-test.XXXXXX)
server=${ERP_TEST_DATABASE_URL%/*}
database=erp_package_$$
cleanup() {
    psql -X -q "$server/postgres" -c "DROP DATABASE IF EXISTS $database" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack"; }
tarball=$work/out/$name.tar.gz
[[ -f $tarball ]] || fail "no $name.tar.gz"
mkdir "$work/unpacked"
tar -xzf "$tarball" -C "$work/unpacked"
app=$work/unpacked/$name
[[ -x $app/velkordin-erp ]] || fail "no executable at the package's top"

for file in migrations.ini assets/velkordin_erp_icon.png translations/qtbase_tr.qm qt.conf \
    .env.example plugins/platforms/libqxcb.so plugins/platforms/libqoffscreen.so \
    plugins/imageformats/libqjpeg.so plugins/printsupport/libcupsprintersupport.so; do
    [[ -f $app/$file ]] || fail "$file missing"
done
migrations=$(find "$app/migrations" -name '*.sql' | wc -l)
((migrations > 0)) || fail "no migrations"
[[ ! -e $app/.env ]] || fail "the package brings a .env"

# Every library the executable and the plug-ins load resolves, the Qt ones inside the package.
# The plug-ins are looked at with lib/ first, as the executable's RPATH gives it to them.
check_ldd() {
    local object=$1 listing
    listing=$(LD_LIBRARY_PATH=${2:-} ldd "$object") || fail "ldd $object"
    if grep -q 'not found' <<<"$listing"; then
        fail "$object: $(grep 'not found' <<<"$listing" | tr -s ' \t' ' ')"
    fi
    local outside
    outside=$(grep -E '^\s*libQt6' <<<"$listing" | grep -v "=> $app/\(\./\)\?lib/" || true)
    [[ -z $outside ]] || fail "$object loads Qt from outside the package: $outside"
}
check_ldd "$app/velkordin-erp"
grep -q 'libQt6Core.so.6' <(ldd "$app/velkordin-erp") || fail "ldd lists no Qt library"
while IFS= read -r plugin; do
    check_ldd "$plugin" "$app/lib"
done < <(find "$app/plugins" -name '*.so')

# A fresh database, named in the package's own .env only; started through a link from another
# folder with no Qt paths of the environment's, so the package must find its own folder (the
# link resolved) and its own paths.
psql -X -q "$server/postgres" -c "CREATE DATABASE $database" >/dev/null
printf 'database_url=%s/%s\napp_env=test\n' "$server" "$database" >"$app/.env"
mkdir "$work/elsewhere" "$work/bin"
mkdir -m 700 "$work/home"
ln -s "$app/velkordin-erp" "$work/bin/velkordin-erp"
status=0
(cd "$work/elsewhere" && env -u DATABASE_URL -u QT_PLUGIN_PATH -u LD_LIBRARY_PATH \
    -u ERP_ADMIN_PASSWORD HOME="$work/home" XDG_RUNTIME_DIR="$work/home" \
    QT_QPA_PLATFORM=offscreen ERP_SMOKE_TEST=1 \
    LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader" \
    timeout 120 "$work/bin/velkordin-erp" >"$work/stdout" 2>"$work/stderr") || status=$?
cat "$work/stderr"
((status == 0)) || fail "the program ended with $status"

expected='smoke: login window "Velkordin ERP — Kullanıcı Girişi"; platform offscreen; window icon set; Qt Turkish yes'
grep -qxF "$expected" "$work/stderr" || fail "the login window did not show as expected"
applied=$(psql -X -tA "$server/$database" -c "SELECT count(*) FROM schema_migrations")
((applied == migrations)) || fail "$applied of $migrations migrations applied"
[[ -z $(ls -A "$work/elsewhere") && $(ls -A "$work/bin") == velkordin-erp ]] \
    || fail "files written outside the program's folder"

# What the loader loaded: the Qt libraries and plug-ins from the package alone.
loaded=$(cat "$work"/loader.* | sed -n 's/.*calling init: //p' | sort -u)
grep -q "^$app/plugins/platforms/libqoffscreen.so$" <<<"$loaded" \
    || fail "the offscreen plug-in did not come from the package"
foreign=$(grep -E '/libQt6[^/]*$|/plugins/' <<<"$loaded" | grep -v "^$app/" || true)
[[ -z $foreign ]] || fail "loaded from outside the package: $foreign"
echo "package $name: unpacked, migrated ($applied), login window shown"
