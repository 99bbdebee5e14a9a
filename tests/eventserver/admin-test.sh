#!/usr/bin/env bash
# shellcheck disable=SC2016  # jq filters name their variables in single quotes
# wp-admin of the running event server, as the operator uses it: the login lands on the event
# page, which shows each destination's state and what a phone there sees, the day's players,
# code marks and poster scans, and says that a published destination opens at once and that
# the allow-list is no access control; each form shows its own fields, and a save that breaks
# a rule of the data file (from the form or the REST API) changes nothing and says which field
# and why, in Portuguese; the codes' list filters, sorts and marks in bulk; the players' list
# finds a player by e-mail and marks repeated e-mails. What it changes it puts back.
set -euo pipefail
source "$(dirname "$0")/../../scripts/help.sh"
source "$(dirname "$0")/server-test-lib.sh"
marker="ADMIN-$$-$RANDOM"
admin="$site_url/wp-admin"
jar="$work/cookies"
page() { curl -s --max-time 30 -b "$jar" -c "$jar" "$@"; }
hidden() { grep -oE "name=[\"']$1[\"'] value=[\"'][^\"']*" "$2" | head -n 1 | sed -E "s/.*value=[\"']//"; }
field() { curl -s --max-time 15 -u "$operator" "$url/$1" | jq -r "$2"; }

curl -s -c "$jar" -o /dev/null "$site_url/wp-login.php"
landing="$(page -o /dev/null -w '%{redirect_url}' --data-urlencode "log=$operator_user" \
  --data-urlencode "pwd=$(cat "$secrets_dir/$operator_user-password")" -d testcookie=1 "$site_url/wp-login.php")"
check "the operator's login lands on the event page" test "$landing" = "$admin/admin.php?page=ravok-evento"

# A destination that has not started, far out at sea, for the page's states.
curl -s --max-time 15 -u "$operator" -o "$work/future" "$url/destinosravok" -d status=publish \
  --data-urlencode "title=Futuro $marker" -d destinos_ravok_initial_date=01/01/2098 -d destinos_ravok_final_date=02/01/2098 \
  -d destinos_ravok_latitude=-61 -d destinos_ravok_longitude=-31 -d destinos_ravok_minimum_distance=100 -d destinos_ravok_use_passwords=1
future="$(jq -r '.id // empty' "$work/future")"
delete_at_exit destinosravok "$future"
check "the operator adds a destination that starts in 2098" test -n "$future"
today_scans() { page "$admin/admin.php?page=ravok-evento" | grep -o '<th class="ravok-today-scans">[0-9]*' | grep -o '[0-9]*$'; }
scans_before="$(today_scans)"
# Its own poster is scanned, so the demo's destinations keep their figures.
curl -s -o /dev/null --max-time 15 "$site_url/wp-json/ravok/v1/scan" -d "centro=$future"
page "$admin/admin.php?page=ravok-evento" >"$work/event"
row() { tr -d '\n' <"$work/event" | grep -o "<tr data-destination=\"$1\"[^>]*>.*" | sed 's/<\/tr>.*//'; }
check "the event page shows an open destination as open" grep -q 'data-state="open"><td><a[^>]*>Shopping Centro' <(row 101)
check "an ended one as ended, no longer shown by the game" grep -q 'Encerrado.*O jogo não mostra mais este destino' <(row 103)
check "one that has not started as shown already, its codes not yet marked" grep -q 'Não começou.*já mostra este destino.*antes do primeiro dia.*continua valendo' <(row "$future")
check "a scan counts for today at once" test "$(today_scans)" -eq $((scans_before + 1))
check "the page says a published destination opens at once" grep -qF 'Um destino publicado aparece no jogo na hora, antes do primeiro dia do evento' "$work/event"
check "the page says the allow-list is no access control" grep -qF 'é uma conveniência, não um controle de acesso' "$work/event"
check "the page shows the three charts with their numbers" test "$(grep -o 'ravok-counts" data-chart=' "$work/event" | wc -l)" -eq 3
check "the page's chart script is Debian's Chart.js, served by the site" \
  bash -c 'curl -s -b "$1" "$2/admin-post.php?action=ravok_chart_js" | head -c 2000 | grep -q "Chart.js"' _ "$jar" "$admin"
check "the time zone of the demo is São Paulo" grep -q '<option selected="selected" value="America/Sao_Paulo">' "$work/event"

# The destination's form: its own fields with their inputs, no list of keys.
page "$admin/post.php?post=102&action=edit" >"$work/edit"
check "the form has no custom-fields box" bash -c '! grep -q "id=\"postcustom\"" "$1"' _ "$work/edit"
check "the dates have a date picker" grep -q 'type="date" id="ravok-destinos_ravok_initial_date" name="ravok\[destinos_ravok_initial_date\]" value="2024-03-01"' "$work/edit"
check "the latitude is a number" grep -q 'type="number" step="any" min="-180" max="180" id="ravok-destinos_ravok_latitude"' "$work/edit"
check "asking for codes is yes or no" grep -q 'type="checkbox" id="ravok-destinos_ravok_use_passwords"' "$work/edit"
check "the picture is the featured image" grep -q 'id="postimagediv"' "$work/edit"

# save_destination EDIT_PAGE_FILE ID FIELD=VALUE...: posts the form as the browser would.
save_form() {
  local edit="$1" id="$2"
  shift 2
  local fields=(-d action=editpost -d "post_ID=$id" -d post_status=publish -d original_post_status=publish
    --data-urlencode "_wpnonce=$(hidden _wpnonce "$edit")" --data-urlencode "_wp_http_referer=/wp-admin/post.php?post=$id&action=edit")
  local pair
  for pair in "$@"; do fields+=(--data-urlencode "$pair"); done
  page -o /dev/null -w '%{redirect_url}' "${fields[@]}" "$admin/post.php"
}
destination_form=(post_title="Shopping Paulista" "ravok[destinos_ravok_initial_date]=2024-03-01" "ravok[destinos_ravok_final_date]=2099-12-31"
  "ravok[destinos_ravok_longitude]=-46.6559" "ravok[destinos_ravok_use_passwords]=0"
  "ravok[destinos_ravok_google_maps]=https://maps.google.com/?q=-23.5614,-46.6559"
  "ravok[destinos_ravok_banner]=$(field destinosravok/102 .destinos_ravok_banner)")
before="$(curl -s --max-time 15 "$url/destinosravok/102" | jq -c '{title: .title.rendered, lat: .destinos_ravok_latitude, d: .destinos_ravok_minimum_distance}')"
save_form "$work/edit" 102 "${destination_form[@]}" "post_title=Renomeado $marker" "ravok[destinos_ravok_latitude]=-23,5614" "ravok[destinos_ravok_minimum_distance]=350 m" >/dev/null
after="$(curl -s --max-time 15 "$url/destinosravok/102" | jq -c '{title: .title.rendered, lat: .destinos_ravok_latitude, d: .destinos_ravok_minimum_distance}')"
check "a form save with a decimal comma and \"350 m\" changes nothing, the title neither" test "$after" = "$before"
page "$admin/post.php?post=102&action=edit" >"$work/refused"
check "the form comes back saying which fields and why, in Portuguese" \
  grep -qF '<li><strong>Latitude (graus)</strong>: &quot;-23,5614&quot; tem vírgula decimal: escreva com ponto, como -23.5614</li>' "$work/refused"
check "... every refused field" grep -qF '<strong>Distância mínima para caçar (metros)</strong>: &quot;350 m&quot; não é um número' "$work/refused"
check "... with what was typed still in the form" grep -qF "value=\"Renomeado $marker\"" "$work/refused"
check "the refusal is shown once" bash -c '! curl -s -b "$1" "$2" | grep -q "ravok-refused"' _ "$jar" "$admin/post.php?post=102&action=edit"
save_form "$work/refused" 102 "${destination_form[@]}" "ravok[destinos_ravok_latitude]=-23.5614" "ravok[destinos_ravok_minimum_distance]=600" >/dev/null
check "a good form save is stored, the picked date as dd/MM/yyyy" \
  test "$(curl -s --max-time 15 "$url/destinosravok/102" | jq -r '"\(.destinos_ravok_minimum_distance) \(.destinos_ravok_initial_date)"')" = "600 01/03/2024"
page "$admin/post.php?post=102&action=edit" >"$work/edit"
save_form "$work/edit" 102 "${destination_form[@]}" "ravok[destinos_ravok_latitude]=-23.5614" "ravok[destinos_ravok_minimum_distance]=500" >/dev/null

# The REST API with the operator's account meets the same rules.
rest_save() { curl -s -o "$work/rest" -w '%{http_code}' --max-time 15 -u "$operator" "$@"; }
check "a REST save of a latitude with a decimal comma is refused (400)" test "$(rest_save "$url/destinosravok/102" -d destinos_ravok_latitude=-23,5614)" = 400
check "... naming the field" test "$(jq -r '.data.field // (.data.params | keys[0])' "$work/rest")" = destinos_ravok_latitude
check "a REST save of an ISO date is refused" test "$(rest_save "$url/destinosravok/102" -d destinos_ravok_final_date=2099-12-31)" = 400
check "a REST save of a distance in words is refused" test "$(rest_save "$url/destinosravok/102" --data-urlencode 'destinos_ravok_minimum_distance=350 m')" = 400
check "a REST device without an identifier is refused" test "$(rest_save "$url/alloweddevicesravok" -d status=publish -d title=Tablet -d alloweddevices_ravok_id=)" = 400
check "a REST code that repeats another in other letters is refused" test "$(rest_save "$url/passwordsravok" -d status=publish -d password_ravok_password=HEROI-0001 -d password_ravok_passwords_shopping=101)" = 400
check "the destination is as it was" test "$(curl -s --max-time 15 "$url/destinosravok/102" | jq -c '{title: .title.rendered, lat: .destinos_ravok_latitude, d: .destinos_ravok_minimum_distance}')" = "$before"

# A new device from its form: refused without an identifier, stored with one and its label.
page "$admin/post-new.php?post_type=alloweddevicesravok" >"$work/new_device"
device="$(hidden post_ID "$work/new_device")"
check "the device's form asks whose phone it is" grep -qF 'De quem é o aparelho' "$work/new_device"
save_form "$work/new_device" "$device" "post_title=Tablet $marker" "ravok[alloweddevices_ravok_id]=" >/dev/null
check "a device saved without an identifier is not published" test "$(field "alloweddevicesravok/$device" .status)" != publish
check "... and the form says why" bash -c 'curl -s -b "$1" "$2" | grep -qF "<strong>Identificador do aparelho (o jogo mostra em /jogo/?dispositivo)</strong>: está vazio"' _ "$jar" "$admin/post.php?post=$device&action=edit"
save_form "$work/new_device" "$device" "post_title=Tablet $marker" "ravok[alloweddevices_ravok_id]=DEV-$marker" >/dev/null
delete_at_exit alloweddevicesravok "$device"
check "with an identifier it is published, with its label" \
  test "$(field "alloweddevicesravok/$device" '"\(.status) \(.title.rendered) \(.alloweddevices_ravok_id)"')" = "publish Tablet $marker DEV-$marker"

# The codes' list: by destination, by use, sorted, marked in bulk.
codes_list() { page "$admin/edit.php?post_type=passwordsravok&$1" | grep -oE "<td class=[\"']ravok_code column-ravok_code[\"'][^>]*>[^<]*" | sed 's/.*>//' | tr '\n' ' '; }
check "the codes' list filters by destination" test "$(codes_list 'ravok_destination=104')" = "luz-0001 "
check "and by use" test "$(codes_list 'ravok_used=yes')" = "usado-0001 "
check "and by both" test "$(codes_list 'ravok_destination=101&ravok_used=no' | tr ' ' '\n' | sort | xargs)" = "heroi-0001 heroi-0002 heroi-0003"
check "it sorts by use" test "$(codes_list 'orderby=ravok_code_used&order=desc' | cut -d' ' -f1)" = "usado-0001"
check "it sorts by destination" test "$(codes_list 'orderby=ravok_destination&order=desc' | cut -d' ' -f1)" = "luz-0001"
page "$admin/edit.php?post_type=passwordsravok" >"$work/codes"
check "the codes' list has no quick edit" bash -c '! grep -q "editinline" "$1"' _ "$work/codes"
check "the bulk actions mark used and unused" grep -q '<option value="ravok_mark_used">Marcar como usado</option><option value="ravok_mark_unused">Marcar como não usado</option>' <(tr -d '\n\t' <"$work/codes")
bulk() { page -o /dev/null -w '%{redirect_url}' -G "$admin/edit.php" -d post_type=passwordsravok -d "action=$1" -d "post[]=201" -d "post[]=202" --data-urlencode "_wpnonce=$(hidden _wpnonce "$work/codes")"; }
done_page="$(bulk ravok_mark_used)"
check "a bulk mark makes both codes used" test "$(field passwordsravok/201 .password_ravok_used_password)$(field passwordsravok/202 .password_ravok_used_password)" = onon
check "and says so" bash -c 'curl -s -b "$1" "$2" | grep -qF "2 códigos marcados como usado."' _ "$jar" "$done_page"
bulk ravok_mark_unused >/dev/null
check "the other bulk mark hands them back" test "$(field passwordsravok/201 .password_ravok_used_password)$(field passwordsravok/202 .password_ravok_used_password)" = ""

# The players' list: found by e-mail, the name and the typed centre apart, repeats marked.
for i in 1 2; do
  curl -s --max-time 15 -u "$RAVOK_SERVER_USER:$RAVOK_SERVER_PASSWORD" -o "$work/player$i" "$url/clientesravok" \
    --data-urlencode "clientes_ravok_name=Bia $marker | Shopping Sul $i" --data-urlencode "clientes_ravok_email=bia.$marker@example.com" \
    -d clientes_ravok_shopping=101 --data-urlencode "clientes_ravok_uniqueID=$marker-$i"
  delete_at_exit clientesravok "$(jq -r '.id // empty' "$work/player$i")"
done
page -G "$admin/edit.php" -d post_type=clientesravok --data-urlencode "s=bia.$marker@example.com" | tr -d '\n' >"$work/players"
check "the players' list finds both by e-mail" test "$(grep -oE "class=[\"']ravok_email column-ravok_email" "$work/players" | wc -l)" -eq 2
check "the name has its column, without the typed centre" grep -qE "class=\"row-title\"[^>]*>Bia $marker</a>" "$work/players"
check "the typed centre has its own" grep -qE "column-ravok_typed_shop[\"'] data-colname=\"Shopping digitado\">Shopping Sul 2" "$work/players"
check "a repeated e-mail is marked" grep -qF 'repetido: 2 cadastros' "$work/players"
page -G "$admin/edit.php" -d post_type=clientesravok --data-urlencode "s=Shopping Sul 1" | tr -d '\n' >"$work/by_centre"
check "the players' list finds a player by the typed centre" test "$(grep -oE "class=[\"']ravok_email column-ravok_email" "$work/by_centre" | wc -l)" -eq 1

[ "$failed" -eq 0 ]
