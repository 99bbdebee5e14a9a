<?php
// Reads and checks an event data file (format in eventserver/DATA.md) without touching the
// site: every mistake is found, each naming its entry and field, before anything is written.
// Needs only PHP and GD, so it runs without WordPress.

// Pictures the phones must be able to show: the smallest texture size common among phones
// a side, which also keeps them within 16 megapixels.
const RAVOK_PICTURE_MAX_SIDE = 4096;

const RAVOK_DATA_TYPES = array( 'destinosravok', 'passwordsravok', 'alloweddevicesravok' );

// The checked data of a file: the records of each type (their REST fields, "id", "title" and,
// for a destination, "picture"), the picture files to publish (name => path, or null for a
// placeholder) and the errors. Nothing is usable when errors is not empty.
final class RavokEventData {
	public array $records  = array( 'destinosravok' => array(), 'passwordsravok' => array(), 'alloweddevicesravok' => array() );
	public array $pictures = array();
	public array $errors   = array();
}

function ravok_read_event_data( string $file ): RavokEventData {
	$result = new RavokEventData();
	$text   = @file_get_contents( $file );
	if ( false === $text ) {
		$result->errors[] = "$file: cannot read the file";
		return $result;
	}
	$data = json_decode( $text, true, 64, JSON_BIGINT_AS_STRING );
	if ( ! is_array( $data ) || ( array_is_list( $data ) && array() !== $data ) ) {
		$reason           = null === $data ? 'not valid JSON (' . json_last_error_msg() . ')' : 'not a JSON object';
		$result->errors[] = "$file: $reason";
		return $result;
	}
	$checker = new RavokDataChecker( $result, dirname( (string) realpath( $file ) ) );
	$checker->check( $data );
	return $result;
}

final class RavokDataChecker {
	private RavokEventData $out;
	private string $dir;
	private bool $placeholders     = false;
	private array $ids             = array();
	private array $destination_ids = array();
	private array $named_pictures  = array();

	public function __construct( RavokEventData $out, string $dir ) {
		$this->out = $out;
		$this->dir = $dir;
	}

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
			$this->named_pictures[] = $record['picture'] ?? null;
		}
		foreach ( $data['pictures'] ?? array() as $i => $name ) {
			$this->picture( "pictures[$i]", $name );
		}
		// Destinations first: codes point at their ids.
		foreach ( $data['destinosravok'] ?? array() as $i => $record ) {
			$this->destination( "destinosravok[$i]", $record );
		}
		$codes = array();
		foreach ( $data['passwordsravok'] ?? array() as $i => $record ) {
			$this->code( "passwordsravok[$i]", $record, $codes );
		}
		$devices = array();
		foreach ( $data['alloweddevicesravok'] ?? array() as $i => $record ) {
			$this->device( "alloweddevicesravok[$i]", $record, $devices );
		}
	}

	// The common part of a record: an object of known keys, an optional unique positive "id"
	// and an optional "title". Returns the entry's name for messages ("destinosravok[1] (id
	// 102)"), or null when the record is not an object.
	private function record( string $where, $record, string $type, array $extra ): ?string {
		if ( ! is_array( $record ) || ( array_is_list( $record ) && array() !== $record ) ) {
			$this->error( $where, 'must be a JSON object' );
			return null;
		}
		if ( isset( $record['id'] ) ) {
			$id    = $record['id'];
			$whole = is_int( $id ) || ( is_string( $id ) && preg_match( '/^[0-9]{1,9}$/', $id ) );
			if ( ! $whole || (int) $id <= 0 ) {
				$this->error( "$where id", 'must be a whole number above 0' );
			} else {
				$where .= ' (id ' . (int) $id . ')';
				if ( isset( $this->ids[ (int) $id ] ) ) {
					$this->error( "$where id", 'is taken already by ' . $this->ids[ (int) $id ] );
				} else {
					$this->ids[ (int) $id ] = $where;
				}
			}
		}
		if ( isset( $record['title'] ) && ! is_string( $record['title'] ) ) {
			$this->error( "$where title", 'must be a text' );
		}
		$known = array_merge( array( 'id', 'title' ), $extra, array_keys( ravok_data_fields( $type ) ) );
		foreach ( array_keys( $record ) as $key ) {
			if ( ! in_array( $key, $known, true ) ) {
				$this->error( "$where $key", 'unknown field' );
			}
		}
		return $where;
	}

	private function destination( string $where, $record ): void {
		$where = $this->record( $where, $record, 'destinosravok', array( 'picture' ) );
		if ( null === $where ) {
			return;
		}
		$clean = array(
			'id'    => isset( $record['id'] ) ? (int) $record['id'] : null,
			'title' => is_string( $record['title'] ?? null ) ? $record['title'] : '',
		);
		if ( '' === trim( $clean['title'] ) ) {
			$this->error( "$where title", 'is missing: the game shows it as the destination\'s name' );
		}
		$first = $this->date( $where, $record, 'destinos_ravok_initial_date' );
		$last  = $this->date( $where, $record, 'destinos_ravok_final_date' );
		if ( $first && $last && $first > $last ) {
			$this->error( "$where destinos_ravok_final_date", 'is before destinos_ravok_initial_date' );
		}
		$clean['destinos_ravok_initial_date'] = $record['destinos_ravok_initial_date'] ?? '';
		$clean['destinos_ravok_final_date']   = $record['destinos_ravok_final_date'] ?? '';
		$clean['destinos_ravok_latitude']     = $this->number( $where, $record, 'destinos_ravok_latitude', -90, 90 );
		$clean['destinos_ravok_longitude']    = $this->number( $where, $record, 'destinos_ravok_longitude', -180, 180 );
		$distance                             = $this->number( $where, $record, 'destinos_ravok_minimum_distance', 0, 20000000 );
		// Phones read the distance in their own number format, where a point may not be the
		// decimal sign: only whole metres read the same everywhere.
		if ( null !== $distance && ( $distance <= 0 || floor( $distance ) !== $distance ) ) {
			$this->error( "$where destinos_ravok_minimum_distance", ravok_number_text( $distance ) . ' must be a whole number of metres above 0' );
		}
		$clean['destinos_ravok_minimum_distance'] = null === $distance ? '' : ravok_number_text( $distance );
		$clean['destinos_ravok_use_passwords']    = $this->switch( $where, $record, 'destinos_ravok_use_passwords' );
		foreach ( array( 'destinos_ravok_google_maps', 'destinos_ravok_banner' ) as $field ) {
			$clean[ $field ] = $this->url( $where, $record, $field );
		}
		if ( isset( $record['picture'] ) && $this->picture( "$where picture", $record['picture'] ) ) {
			$clean['picture'] = $record['picture'];
		}
		if ( null !== $clean['id'] ) {
			$this->destination_ids[ (string) $clean['id'] ] = $clean['title'];
		}
		$this->out->records['destinosravok'][] = $clean;
	}

	private function code( string $where, $record, array &$codes ): void {
		$where = $this->record( $where, $record, 'passwordsravok', array() );
		if ( null === $where ) {
			return;
		}
		$text = $this->plain_text( $where, $record, 'password_ravok_password', 'the code the player types' );
		if ( null !== $text ) {
			$key = mb_strtolower( $text );
			if ( isset( $codes[ $key ] ) ) {
				$this->error( "$where password_ravok_password", "\"$text\" is given already by {$codes[ $key ]} (codes are compared without regard to letter case)" );
			} else {
				$codes[ $key ] = $where;
			}
		}
		$used = $record['password_ravok_used_password'] ?? '';
		if ( ! is_string( $used ) || ! in_array( strtolower( $used ), array( '', 'on' ), true ) ) {
			$this->error( "$where password_ravok_used_password", '"' . ravok_shown( $used ) . '" must be "" (unused) or "on" (used)' );
			$used = '';
		}
		$destination = $record['password_ravok_passwords_shopping'] ?? null;
		if ( is_int( $destination ) ) {
			$destination = (string) $destination;
		}
		if ( ! is_string( $destination ) || '' === $destination ) {
			$this->error( "$where password_ravok_passwords_shopping", 'is missing: the id of the destination the code belongs to' );
			$destination = '';
		} elseif ( ! isset( $this->destination_ids[ $destination ] ) ) {
			$this->error( "$where password_ravok_passwords_shopping", "no destination of the file has the id $destination" );
		}
		$name = $record['password_ravok_passwords_shopping_name'] ?? null;
		if ( null !== $name && ! is_string( $name ) ) {
			$this->error( "$where password_ravok_passwords_shopping_name", 'must be a text' );
			$name = null;
		}
		$this->out->records['passwordsravok'][] = array(
			'id'                                     => isset( $record['id'] ) ? (int) $record['id'] : null,
			'title'                                  => is_string( $record['title'] ?? null ) ? $record['title'] : (string) $text,
			'password_ravok_password'                => (string) $text,
			'password_ravok_used_password'           => strtolower( $used ),
			'password_ravok_passwords_shopping'      => $destination,
			'password_ravok_passwords_shopping_name' => $name ?? ( $this->destination_ids[ $destination ] ?? '' ),
		);
	}

	private function device( string $where, $record, array &$devices ): void {
		$where = $this->record( $where, $record, 'alloweddevicesravok', array() );
		if ( null === $where ) {
			return;
		}
		$id = $this->plain_text( $where, $record, 'alloweddevices_ravok_id', 'the device identifier the game shows' );
		if ( null !== $id ) {
			$key = strtoupper( $id );
			if ( isset( $devices[ $key ] ) ) {
				$this->error( "$where alloweddevices_ravok_id", "\"$id\" is given already by {$devices[ $key ]} (identifiers are compared without regard to letter case)" );
			} else {
				$devices[ $key ] = $where;
			}
		}
		$this->out->records['alloweddevicesravok'][] = array(
			'id'                      => isset( $record['id'] ) ? (int) $record['id'] : null,
			'title'                   => is_string( $record['title'] ?? null ) ? $record['title'] : (string) $id,
			'alloweddevices_ravok_id' => (string) $id,
		);
	}

	// A required one-line text that the site stores exactly as written (the game compares it
	// with what a player or a device gives); null when it is not.
	private function plain_text( string $where, array $record, string $field, string $meaning ): ?string {
		$value = $record[ $field ] ?? null;
		if ( ! is_string( $value ) || '' === trim( $value ) ) {
			$this->error( "$where $field", "is missing: $meaning" );
			return null;
		}
		if ( trim( preg_replace( '/[\r\n\t ]+/', ' ', strip_tags( $value ) ) ) !== $value ) {
			$this->error( "$where $field", '"' . ravok_shown( $value ) . '" must be one line, without spaces at its ends, tabs or HTML' );
			return null;
		}
		return $value;
	}

	// A calendar date written dd/MM/yyyy; its "yyyymmdd" for comparing, or null.
	private function date( string $where, array $record, string $field ): ?string {
		$value = $record[ $field ] ?? null;
		if ( null === $value ) {
			$this->error( "$where $field", 'is missing: a date written dd/MM/yyyy' );
			return null;
		}
		if ( ! is_string( $value ) || ! preg_match( '#^([0-9]{2})/([0-9]{2})/([0-9]{4})$#', $value, $m ) ) {
			$this->error( "$where $field", '"' . ravok_shown( $value ) . '" is not a date written dd/MM/yyyy (day, month, four-digit year)' );
			return null;
		}
		if ( ! checkdate( (int) $m[2], (int) $m[1], (int) $m[3] ) ) {
			$this->error( "$where $field", "\"$value\" is not a day of the calendar" );
			return null;
		}
		return $m[3] . $m[2] . $m[1];
	}

	// A number in machine form (a JSON number, or a text such as "-23.5505") from min to max.
	private function number( string $where, array $record, string $field, float $min, float $max ): ?float {
		$value = $record[ $field ] ?? null;
		if ( null === $value ) {
			$this->error( "$where $field", 'is missing: a number' );
			return null;
		}
		if ( is_string( $value ) && preg_match( '/^\s*-?[0-9]*,[0-9]+\s*$/', $value ) ) {
			$this->error( "$where $field", "\"$value\" has a decimal comma: write it with a point, as " . str_replace( ',', '.', trim( $value ) ) );
			return null;
		}
		if ( is_string( $value ) && preg_match( '/^-?[0-9]+(\.[0-9]+)?$/', $value ) ) {
			$value = (float) $value;
		}
		if ( ! is_int( $value ) && ! is_float( $value ) ) {
			$this->error( "$where $field", '"' . ravok_shown( $value ) . '" is not a number (write it in machine form, such as -23.5505)' );
			return null;
		}
		if ( ! is_finite( (float) $value ) || $value < $min || $value > $max ) {
			$this->error( "$where $field", ravok_number_text( (float) $value ) . " is out of range (from $min to $max)" );
			return null;
		}
		return (float) $value;
	}

	// "1" or "on" turn the codes on; "", "0" or "off" leave them off (any letter case).
	private function switch( string $where, array $record, string $field ): string {
		$value = $record[ $field ] ?? '';
		if ( is_bool( $value ) ) {
			return $value ? '1' : '0';
		}
		if ( 0 === $value || 1 === $value ) {
			return (string) $value;
		}
		if ( is_string( $value ) && in_array( strtolower( $value ), array( '', '0', '1', 'on', 'off' ), true ) ) {
			return $value;
		}
		$this->error( "$where $field", '"' . ravok_shown( $value ) . '" must be "1" or "on" (codes asked) or "", "0" or "off" (no codes)' );
		return '';
	}

	// An http(s) address, or empty; "{pictures}/NAME" names a picture the file publishes.
	private function url( string $where, array $record, string $field ): string {
		$value = $record[ $field ] ?? '';
		if ( ! is_string( $value ) ) {
			$this->error( "$where $field", 'must be a text' );
			return '';
		}
		if ( '' === $value ) {
			return '';
		}
		if ( str_starts_with( $value, '{pictures}/' ) ) {
			$name = substr( $value, strlen( '{pictures}/' ) );
			if ( ! in_array( $name, $this->named_pictures, true ) ) {
				$this->error( "$where $field", "names the picture \"$name\", which the file publishes neither in \"pictures\" nor as a destination's picture" );
			}
			return $value;
		}
		$parts = parse_url( $value );
		if ( ! is_array( $parts ) || ! in_array( strtolower( $parts['scheme'] ?? '' ), array( 'http', 'https' ), true ) || empty( $parts['host'] ) ) {
			$this->error( "$where $field", '"' . ravok_shown( $value ) . '" is not an http or https address' );
		}
		return $value;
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
		// Its size is known to be small enough: decoding it proves the file is whole.
		$image = @imagecreatefromstring( (string) file_get_contents( $path ) );
		if ( false === $image ) {
			$this->error( $where, "$name cannot be decoded: the file is damaged" );
			return false;
		}
		$this->out->pictures[ $name ] = $path;
		return true;
	}
}

// The REST fields of a record type that a data file may set (as keys).
function ravok_data_fields( string $type ): array {
	$fields = array(
		'destinosravok'       => array(
			'destinos_ravok_initial_date', 'destinos_ravok_final_date', 'destinos_ravok_latitude',
			'destinos_ravok_longitude', 'destinos_ravok_google_maps', 'destinos_ravok_banner',
			'destinos_ravok_use_passwords', 'destinos_ravok_minimum_distance',
		),
		'passwordsravok'      => array(
			'password_ravok_password', 'password_ravok_used_password',
			'password_ravok_passwords_shopping', 'password_ravok_passwords_shopping_name',
		),
		'alloweddevicesravok' => array( 'alloweddevices_ravok_id' ),
	);
	return array_flip( $fields[ $type ] );
}

// A number without a needless ".0" or exponent: 1000 and -23.5505.
function ravok_number_text( float $value ): string {
	return rtrim( rtrim( sprintf( '%.10F', $value ), '0' ), '.' );
}

// A value as a message shows it.
function ravok_shown( $value ): string {
	$text = is_string( $value ) ? $value : (string) json_encode( $value );
	return mb_strlen( $text ) > 60 ? mb_substr( $text, 0, 60 ) . '...' : $text;
}
