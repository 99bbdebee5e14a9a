<?php
/**
 * Plugin Name: Ravok event server
 * Description: Destinations, event codes, allowed devices and registered players of the Ravok event hunt, published through the REST API the game reads and writes, and the event's own page in wp-admin.
 * Version: 1.1.0
 * Requires PHP: 8.0
 */

defined( 'ABSPATH' ) || exit;

require_once __DIR__ . '/includes/record-types.php';
require_once __DIR__ . '/includes/rules.php';
require_once __DIR__ . '/includes/records.php';
require_once __DIR__ . '/includes/schema.php';
require_once __DIR__ . '/includes/settings.php';
require_once __DIR__ . '/includes/rate-limits.php';
require_once __DIR__ . '/includes/access.php';
require_once __DIR__ . '/includes/site-checks.php';
require_once __DIR__ . '/includes/marks.php';
require_once __DIR__ . '/includes/rest-writes.php';
require_once __DIR__ . '/includes/scans.php';
require_once __DIR__ . '/includes/logins.php';
require_once __DIR__ . '/includes/hidden-version.php';
require_once __DIR__ . '/includes/players-csv.php';
require_once __DIR__ . '/includes/admin-lists.php';
require_once __DIR__ . '/includes/admin-forms.php';
require_once __DIR__ . '/includes/event-page.php';

register_activation_hook( __FILE__, 'ravok_install' );
