<?php
// What the plugin adds to the site when it is activated or updated: its roles and its own
// tables (the code marks, the poster scans and the request counters of the rate limits).

defined( 'ABSPATH' ) || exit;

// Raised whenever a table changes; a site whose stored version differs is brought up to date.
const RAVOK_SCHEMA_VERSION = '1';

// The tables' names on this site.
function ravok_table( string $name ): string {
	global $wpdb;
	return $wpdb->prefix . 'ravok_' . $name;
}

function ravok_install(): void {
	ravok_install_roles();
	ravok_install_tables();
	update_option( 'ravok_schema_version', RAVOK_SCHEMA_VERSION, true );
}

// A site that was installed by an earlier version of the plugin gets the current one at its
// next request, whichever script starts it.
function ravok_install_when_outdated(): void {
	if ( get_option( 'ravok_schema_version' ) !== RAVOK_SCHEMA_VERSION ) {
		ravok_install();
	}
}
add_action( 'init', 'ravok_install_when_outdated', 1 );

function ravok_install_tables(): void {
	global $wpdb;
	require_once ABSPATH . 'wp-admin/includes/upgrade.php';
	$charset = $wpdb->get_charset_collate();
	// Every code mark that turned a code used: when, from which address, by the game or the
	// operator; unmarked_at once the code was handed back.
	dbDelta(
		'CREATE TABLE ' . ravok_table( 'marks' ) . " (
  id bigint(20) unsigned NOT NULL AUTO_INCREMENT,
  code_id bigint(20) unsigned NOT NULL,
  code varchar(191) NOT NULL,
  destination varchar(32) NOT NULL,
  address varchar(45) NOT NULL,
  source varchar(16) NOT NULL,
  marked_at datetime NOT NULL,
  unmarked_at datetime DEFAULT NULL,
  PRIMARY KEY  (id),
  KEY marked_at (marked_at),
  KEY address (address, marked_at),
  KEY code_id (code_id)
) $charset;"
	);
	// Poster scans per destination and local day.
	dbDelta(
		'CREATE TABLE ' . ravok_table( 'scans' ) . " (
  destination bigint(20) unsigned NOT NULL,
  day date NOT NULL,
  scans int(10) unsigned NOT NULL DEFAULT 0,
  PRIMARY KEY  (destination, day)
) $charset;"
	);
	// Requests counted per kind and address in fixed windows, for the rate limits.
	dbDelta(
		'CREATE TABLE ' . ravok_table( 'hits' ) . " (
  bucket varchar(64) NOT NULL,
  window_start int(10) unsigned NOT NULL,
  hits int(10) unsigned NOT NULL DEFAULT 0,
  PRIMARY KEY  (bucket, window_start),
  KEY window_start (window_start)
) $charset;"
	);
}
