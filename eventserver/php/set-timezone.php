<?php
// Sets the site's time zone, in which the event's days are counted (wp-admin, Settings,
// General shows and changes it too).
// Usage: php set-timezone.php WORDPRESS_TREE SITE_URL ZONE

require __DIR__ . '/bootstrap.php';

$zone = $argv[3] ?? '';
in_array( $zone, timezone_identifiers_list(), true ) || ravok_fail( "$zone is not a time zone (such as America/Sao_Paulo)" );
update_option( 'timezone_string', $zone );
update_option( 'gmt_offset', '' );
echo "eventserver: the site's time zone is $zone\n";
