#!/usr/bin/env bash
# Regenerates the workbook test fixtures from tests/data/workbook/workbook_fixture.fods with
# LibreOffice in headless mode: workbook_fixture.xlsx and workbook_fixture.xls.
# LibreOffice writes every string as a shared string, so the .xlsx is then given one inline
# string (cell J6, same text) to cover that kind of cell as well.
set -euo pipefail

dir="$(cd "$(dirname "$0")/.." && pwd)/tests/data/workbook"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cp "$dir/workbook_fixture.fods" "$work/"
cd "$work"
profile="-env:UserInstallation=file://$work/profile"
soffice --headless "$profile" --convert-to xlsx workbook_fixture.fods >/dev/null
soffice --headless "$profile" --convert-to 'xls:MS Excel 97' workbook_fixture.fods >/dev/null

python3 - <<'PY'
import zipfile
src, dst = "workbook_fixture.xlsx", "inline.xlsx"
with zipfile.ZipFile(src) as zin, zipfile.ZipFile(dst, "w", zipfile.ZIP_DEFLATED) as zout:
    for item in zin.infolist():
        data = zin.read(item.filename)
        if item.filename == "xl/worksheets/sheet1.xml":
            text = data.decode("utf-8")
            old = '<c r="J6" s="1" t="s"><v>12</v></c>'
            assert old in text, "cell J6 not found as expected"
            text = text.replace(old, '<c r="J6" s="1" t="inlineStr"><is><t>末尾</t></is></c>')
            data = text.encode("utf-8")
        zout.writestr(item, data)
PY
mv inline.xlsx "$dir/workbook_fixture.xlsx"
mv workbook_fixture.xls "$dir/"
echo "written: $dir/workbook_fixture.xlsx $dir/workbook_fixture.xls"
