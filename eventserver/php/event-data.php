<?php
// Reads and checks an event data file (format in eventserver/DATA.md) without touching the
// site: every mistake is found, each naming its entry and field, before anything is written.
// The fields meet the rules every save of the site meets (the plugin's includes/rules.php).
// Needs only PHP and GD, so it runs without WordPress.

if ( ! defined( 'ABSPATH' ) ) {
	define( 'RAVOK_WITHOUT_WORDPRESS', true );
}
// Inside WordPress (load-data.php) the site's own copy of the plugin holds them already: a
// production install runs a copy of this folder's plugin, not this folder's files.
if ( ! function_exists( 'ravok_record_types' ) ) {
	require_once dirname( __DIR__ ) . '/plugin/ravok-event-server/includes/record-types.php';
	require_once dirname( __DIR__ ) . '/plugin/ravok-event-server/includes/rules.php';
}
require_once __DIR__ . '/json-position.php';

// Pictures the phones must be able to show: the smallest texture size common among phones
// a side, which also keeps them within 16 megapixels.
const RAVOK_PICTURE_MAX_SIDE = 4096;
// The largest pictures the game shows, width and height in pixels, by their places: a
// destination's picture on the route screen, the banner on its screen (places of 700 x 500 and
// 1000 x 1300 units at twice the reference screen, game/common/ShownPictures.h). A larger one
// only costs phones the download and memory.
const RAVOK_THUMBNAIL_MAX = array( 1400, 1000 );
const RAVOK_BANNER_MAX    = array( 2000, 2600 );

// The checked data of a file: the records of each type (their REST fields, "id", "title" and,
// for a destination, "picture"), the picture files to publish (name => path, or null for a
// placeholder), the errors and the warnings. Nothing is usable when errors is not empty;
// warnings are worth a look but load.
final class RavokEventData {
	public array $records  = array( 'destinosravok' => array(), 'passwordsravok' => array(), 'alloweddevicesravok' => array() );
	public array $pictures = array();
	public array $errors   = array();
	public array $warnings = array();
}

// What a merge keeps of the site besides the file: its records by type, each id => fields
// (the destinations with "title", "destinos_ravok_use_passwords"; codes with
// "password_ravok_password", "password_ravok_passwords_shopping"; devices with
// "alloweddevices_ravok_id"). The file's records replace those with their ids.
final class RavokSiteRecords {
	public function __construct( public array $records = array( 'destinosravok' => array(), 'passwordsravok' => array(), 'alloweddevicesravok' => array() ) ) {}
}

// Reads the file. $today ("yyyymmdd", the site's day) tells which destinations are over;
// $site is what a merge keeps.
function ravok_read_event_data( string $file, string $today, ?RavokSiteRecords $site = null ): RavokEventData {
	$result = new RavokEventData();
	$text   = @file_get_contents( $file );
	if ( false === $text ) {
		$result->errors[] = "$file: cannot read the file";
		return $result;
	}
	$data = json_decode( $text, true, 64, JSON_BIGINT_AS_STRING );
	if ( ! is_array( $data ) || ( array_is_list( $data ) && array() !== $data ) ) {
		$result->errors[] = "$file: " . ( null === $data ? ravok_json_mistake( $text ) : 'not a JSON object' );
		return $result;
	}
	$checker = new RavokDataChecker( $result, dirname( (string) realpath( $file ) ), $today, $site ?? new RavokSiteRecords() );
	$checker->check( $data );
	return $result;
}

// Why a text is not JSON, with the line and column of the mistake where there is one.
function ravok_json_mistake( string $text ): string {
	$reason = json_last_error_msg();
	$at     = ravok_json_error_offset( $text );
	if ( null === $at ) {
		return "not valid JSON ($reason)";
	}
	$before = substr( $text, 0, $at );
	$line   = substr_count( $before, "\n" ) + 1;
	$column = mb_strlen( substr( $before, (int) strrpos( "\n" . $before, "\n" ) ), 'UTF-8' ) + 1;
	return "not valid JSON ($reason) at line $line, column $column";
}

final class RavokDataChecker {
	private bool $placeholders     = false;
	private array $ids             = array();
	private array $named_pictures  = array();
	private array $picture_sizes   = array();
	private array $shown_pictures  = array();
	private array $destinations    = array();
	private array $codes           = array();
	private array $devices         = array();

	public function __construct( private RavokEventData $out, private string $dir, private string $today, private RavokSiteRecords $site ) {}

	private function error( string $where, string $message ): void {
		$this->out->errors[] = "$where: $message";
	}

	public function check( array $data ): void {
		foreach ( array_keys( $data ) as $key ) {
			if ( ! in_array( $key, array_merge( array( 'pictures', 'placeholder_pictures' ), RAVOK_DATA_TYPES ), true ) ) {
				$this->error( (string) $key, 'unknown key (expected "destinosravok", "passwordsravok", "alloweddevicesravok", "pictures" or "placeholder_pictures")' );
			}
		}
		if ( isset( $data['placeholder_pictures'] ) ) {
			if ( is_bool( $data['placeholder_pictures'] ) ) {
				$this->placeholders = $data['placeholder_pictures'];
			} else {
				$this->error( 'placeholder_pictures', 'must be true or false' );
			}
		}
		foreach ( array_merge( array( 'pictures' ), RAVOK_DATA_TYPES ) as $key ) {
			if ( isset( $data[ $key ] ) && ! ( is_array( $data[ $key ] ) && array_is_list( $data[ $key ] ) ) ) {
				$this->error( $key, 'pictures' === $key ? 'must be an array of picture file names' : 'must be an array of records' );
				unset( $data[ $key ] );
			}
		}
		// Every picture the file publishes, for the banners that point at one.
		$this->named_pictures = $data['pictures'] ?? array();
		foreach ( $data['destinosravok'] ?? array() as $record ) {
			$this->named_pictures[] = is_array( $record ) ? ( $record['picture'] ?? null ) : null;
		}
		foreach ( $data['pictures'] ?? array() as $i => $name ) {
			$this->picture( "pictures[$i]", $name );
		}
		$this->site_records( $data );
		// Destinations first: codes point at their ids.
		foreach ( RAVOK_DATA_TYPES as $type ) {
			foreach ( $data[ $type ] ?? array() as $i => $record ) {
				$this->record( $type, "{$type}[$i]", $record );
			}
		}
		$this->fit_shown_pictures();
		$this->warn();
	}

	// Each picture within what the game shows where it is shown.
	private function fit_shown_pictures(): void {
		foreach ( $this->shown_pictures as $shown ) {
			list( $where, $name, $max, $place ) = $shown;
			if ( ! isset( $this->picture_sizes[ $name ] ) ) {
				continue;
			}
			list( $width, $height ) = $this->picture_sizes[ $name ];
			if ( $width > $max[0] || $height > $max[1] ) {
				$this->error( $where, "$name is $width x $height pixels; the game shows $place at most {$max[0]} x {$max[1]}" );
			}
		}
	}

	// What the site keeps, except the records the file replaces: the destinations codes may
	// name, and the codes and devices the file's own must not repeat.
	private function site_records( array $data ): void {
		$replaced = array();
		foreach ( RAVOK_DATA_TYPES as $type ) {
			foreach ( $data[ $type ] ?? array() as $record ) {
				if ( is_array( $record ) && isset( $record['id'] ) && is_scalar( $record['id'] ) ) {
					$replaced[ (string) $record['id'] ] = true;
				}
			}
		}
		foreach ( $this->site->records as $type => $records ) {
			foreach ( $records as $id => $fields ) {
				if ( isset( $replaced[ (string) $id ] ) ) {
					continue;
				}
				$where = "the site's $type $id";
				if ( 'destinosravok' === $type ) {
					$this->destinations[ (string) $id ] = array( 'title' => $fields['title'], 'asks_codes' => ravok_asks_codes( $fields['destinos_ravok_use_passwords'] ), 'codes' => 0, 'where' => null );
				} elseif ( 'passwordsravok' === $type ) {
					$this->codes[ mb_strtolower( $fields['password_ravok_password'] ) ] = array( 'where' => $where, 'destination' => $fields['password_ravok_passwords_shopping'] );
				} else {
					$this->devices[ strtoupper( $fields['alloweddevices_ravok_id'] ) ] = $where;
				}
			}
		}
	}

	// One record: an object of known keys, an optional unique positive "id" and an optional
	// "title", whose fields meet the site's rules.
	private function record( string $type, string $where, $record ): void {
		if ( ! is_array( $record ) || ( array_is_list( $record ) && array() !== $record ) ) {
			$this->error( $where, 'must be a JSON object' );
			return;
		}
		$id = null;
		if ( isset( $record['id'] ) ) {
			$whole = is_int( $record['id'] ) || ( is_string( $record['id'] ) && preg_match( '/^[0-9]{1,9}$/', $record['id'] ) );
			if ( ! $whole || (int) $record['id'] <= 0 ) {
				$this->error( "$where id", 'must be a whole number above 0' );
			} else {
				$id     = (int) $record['id'];
				$where .= " (id $id)";
				if ( isset( $this->ids[ $id ] ) ) {
					$this->error( "$where id", 'is taken already by ' . $this->ids[ $id ] );
				} else {
					$this->ids[ $id ] = $where;
				}
			}
		}
		if ( isset( $record['title'] ) && ! is_string( $record['title'] ) ) {
			$this->error( "$where title", 'must be a text' );
		}
		$known = array_merge( array( 'id', 'title' ), 'destinosravok' === $type ? array( 'picture' ) : array(), array_keys( ravok_field_kinds( $type ) ) );
		foreach ( array_keys( $record ) as $key ) {
			if ( ! in_array( $key, $known, true ) ) {
				$this->error( "$where $key", 'unknown field' );
			}
		}

		$context = new RavokRecordContext(
			$this->destinations,
			fn( string $code ) => $this->codes[ $code ]['where'] ?? null,
			fn( string $device ) => $this->devices[ $device ] ?? null,
			fn( string $name ) => in_array( $name, $this->named_pictures, true )
		);
		$check = ravok_check_record( $type, $record, $context );
		foreach ( $check->errors as $refused ) {
			$this->error( "$where {$refused->field}", $refused->en );
		}
		$clean = array( 'id' => $id ) + $check->clean;
		if ( 'destinosravok' === $type ) {
			if ( isset( $record['picture'] ) && $this->picture( "$where picture", $record['picture'] ) ) {
				$clean['picture']        = $record['picture'];
				$this->shown_pictures[] = array( "$where picture", $record['picture'], RAVOK_THUMBNAIL_MAX, "a destination's picture" );
			}
			if ( str_starts_with( $clean['destinos_ravok_banner'] ?? '', '{pictures}/' ) ) {
				$this->shown_pictures[] = array( "$where destinos_ravok_banner", substr( $clean['destinos_ravok_banner'], strlen( '{pictures}/' ) ), RAVOK_BANNER_MAX, 'a banner' );
			}
			if ( null !== $id ) {
				$this->destinations[ (string) $id ] = array( 'title' => $clean['title'], 'asks_codes' => ravok_asks_codes( $clean['destinos_ravok_use_passwords'] ), 'codes' => 0, 'where' => $where ) + $clean;
			}
		} elseif ( 'passwordsravok' === $type && '' !== $clean['password_ravok_password'] ) {
			$this->codes[ mb_strtolower( $clean['password_ravok_password'] ) ] ??= array( 'where' => $where, 'destination' => $clean['password_ravok_passwords_shopping'], 'file' => true );
		} elseif ( 'alloweddevicesravok' === $type && '' !== $clean['alloweddevices_ravok_id'] ) {
			$this->devices[ strtoupper( $clean['alloweddevices_ravok_id'] ) ] ??= $where;
		}
		$this->out->records[ $type ][] = $clean;
	}

	// What loads but may not be what the operator meant: codes nobody is asked for, a
	// destination that asks for codes and has none, a destination whose event is over.
	private function warn(): void {
		foreach ( $this->codes as $code ) {
			$destination = $this->destinations[ $code['destination'] ] ?? null;
			if ( $destination ) {
				$this->destinations[ $code['destination'] ]['codes']++;
			}
			if ( isset( $code['file'] ) && $destination && ! $destination['asks_codes'] ) {
				$this->out->warnings[] = "{$code['where']}: its destination {$code['destination']} asks for no codes, so no player is ever asked for this one";
			}
		}
		foreach ( $this->destinations as $destination ) {
			if ( null === $destination['where'] ) {
				continue;
			}
			if ( $destination['asks_codes'] && 0 === $destination['codes'] ) {
				$this->out->warnings[] = "{$destination['where']}: asks for event codes and has none, so no player can hunt there";
			}
			$last = $destination['destinos_ravok_final_date'];
			if ( 'ended' === ravok_destination_state( $destination['destinos_ravok_initial_date'], $last, $this->today ) ) {
				$this->out->warnings[] = "{$destination['where']}: its last day, $last, is over, so phones no longer show it";
			}
		}
	}

	// A picture file beside the data file that phones can show: PNG or JPEG within the size
	// limits, and whole. A missing one is a placeholder when the file allows those.
	private function picture( string $where, $name ): bool {
		if ( ! is_string( $name ) || ! preg_match( '/^[A-Za-z0-9_-][A-Za-z0-9._-]*\.(jpe?g|png)$/i', $name ) ) {
			$this->error( $where, '"' . ravok_shown( $name ) . '": a plain file name ending in .jpg, .jpeg or .png is expected' );
			return false;
		}
		if ( array_key_exists( $name, $this->out->pictures ) ) {
			return true;
		}
		$path = $this->dir . '/' . $name;
		if ( ! is_file( $path ) ) {
			if ( $this->placeholders ) {
				$this->out->pictures[ $name ] = null;
				return true;
			}
			$this->error( $where, "the picture $name is not in {$this->dir}" );
			return false;
		}
		$size = @getimagesize( $path );
		if ( ! $size || ! in_array( $size[2], array( IMAGETYPE_PNG, IMAGETYPE_JPEG ), true ) ) {
			$this->error( $where, "$name is not a PNG or JPEG picture" );
			return false;
		}
		if ( $size[0] > RAVOK_PICTURE_MAX_SIDE || $size[1] > RAVOK_PICTURE_MAX_SIDE ) {
			$this->error( $where, "$name is {$size[0]} x {$size[1]} pixels; phones show at most " . RAVOK_PICTURE_MAX_SIDE . ' a side' );
			return false;
		}
		if ( ! ravok_picture_decodes_whole( $path, $size[2] ) ) {
			$this->error( $where, "$name cannot be decoded: the file is damaged or cut short" );
			return false;
		}
		$this->out->pictures[ $name ] = $path;
		$this->picture_sizes[ $name ] = array( $size[0], $size[1] );
		return true;
	}
}

// True when the picture decodes to its end without the decoder complaining. Its size is known
// to be small enough to decode. GD passes over a JPEG cut short unless told not to ignore the
// decoder's warnings, and then only warns.
function ravok_picture_decodes_whole( string $path, int $type ): bool {
	$complaints = 0;
	$ignoring   = ini_set( 'gd.jpeg_ignore_warning', '0' );
	set_error_handler(
		static function () use ( &$complaints ): bool {
			++$complaints;
			return true;
		}
	);
	$image = IMAGETYPE_JPEG === $type ? imagecreatefromjpeg( $path ) : imagecreatefrompng( $path );
	restore_error_handler();
	if ( false !== $ignoring ) {
		ini_set( 'gd.jpeg_ignore_warning', $ignoring );
	}
	return false !== $image && 0 === $complaints;
}

// "1 mistake", "2 mistakes".
function ravok_count_text( int $count, string $word ): string {
	return "$count $word" . ( 1 === $count ? '' : 's' );
}

// Prints the file's warnings, and its mistakes when it has any; true when it has none.
function ravok_report_checked_file( RavokEventData $data, string $file ): bool {
	foreach ( $data->warnings as $warning ) {
		fwrite( STDERR, "eventserver: warning: $warning\n" );
	}
	if ( ! $data->errors ) {
		return true;
	}
	fwrite( STDERR, "eventserver: $file has " . ravok_count_text( count( $data->errors ), 'mistake' ) . "; nothing was loaded:\n" );
	foreach ( $data->errors as $error ) {
		fwrite( STDERR, "  $error\n" );
	}
	return false;
}
