<?php
// The rules every record of the event meets, wherever it comes from: the data file's loader
// and checker, a save in wp-admin, a write through the REST API. Each field is checked and
// cleaned here once; a refusal names the field and says why, in English (command line, REST)
// and in Portuguese (wp-admin). Plain PHP: the data checker runs it without WordPress.

defined( 'ABSPATH' ) || defined( 'RAVOK_WITHOUT_WORDPRESS' ) || exit;

// Longest text the site keeps in a field of a player (bytes): a few hundred, far more than any
// form asks; the name holds the typed shopping centre too, and the e-mail is bounded by the
// form's own rule (254 characters, of up to 4 bytes each).
const RAVOK_PLAYER_FIELD_BYTES = array(
	'clientes_ravok_name'     => 600,
	'clientes_ravok_email'    => 4 * 254,
	'clientes_ravok_phone'    => 300,
	'clientes_ravok_shopping' => 300,
	'clientes_ravok_uniqueID' => 300,
);
// The registration form's own e-mail test (game/server/EmailPattern): the text, without the
// blanks around it, is matches of this pattern one after the other and nothing else, at most
// 254 characters. \w is any Unicode word character.
const RAVOK_EMAIL_PATTERN    = "\\w+([-+.']\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*";
const RAVOK_EMAIL_MAX_LENGTH = 254;

// One refused field: which one, and why in both languages.
final class RavokFieldError {
	public function __construct( public string $field, public string $en, public string $pt ) {}
}

// What a record is checked against besides itself: the destinations a code may name (id =>
// array( 'title', 'asks_codes' )) and who holds a code text or a device identifier already
// (a callback from the normalised text to the holder's name, or null when it is free).
final class RavokRecordContext {
	/** @param callable(string): ?string $code_holder @param callable(string): ?string $device_holder */
	public function __construct(
		public array $destinations,
		public $code_holder,
		public $device_holder,
		public ?Closure $picture_name = null
	) {}
}

// The outcome of one record's check: its fields as stored, and what was refused.
final class RavokRecordCheck {
	public array $clean  = array();
	public array $errors = array();

	public function refuse( string $field, string $en, string $pt ): void {
		$this->errors[] = new RavokFieldError( $field, $en, $pt );
	}
}

// Checks a record of the type (its fields, plus "title") and returns it cleaned.
function ravok_check_record( string $type, array $record, RavokRecordContext $context ): RavokRecordCheck {
	$check = new RavokRecordCheck();
	$rules = array(
		'destinosravok'       => 'ravok_check_destination',
		'passwordsravok'      => 'ravok_check_code',
		'alloweddevicesravok' => 'ravok_check_device',
		'clientesravok'       => 'ravok_check_player',
	);
	$rules[ $type ]( $record, $context, $check );
	return $check;
}

function ravok_check_destination( array $record, RavokRecordContext $context, RavokRecordCheck $check ): void {
	$title = $record['title'] ?? '';
	if ( ! is_string( $title ) || '' === trim( $title ) ) {
		$check->refuse( 'title', 'is missing: the game shows it as the destination\'s name', 'está vazio: é o nome que o jogo mostra' );
	}
	$check->clean['title'] = is_string( $title ) ? $title : '';
	$first = ravok_rule_date( $check, $record, 'destinos_ravok_initial_date' );
	$last  = ravok_rule_date( $check, $record, 'destinos_ravok_final_date' );
	if ( $first && $last && $first > $last ) {
		$check->refuse( 'destinos_ravok_final_date', 'is before destinos_ravok_initial_date', 'é antes do primeiro dia' );
	}
	$check->clean['destinos_ravok_latitude']  = ravok_rule_number( $check, $record, 'destinos_ravok_latitude', -90, 90 );
	$check->clean['destinos_ravok_longitude'] = ravok_rule_number( $check, $record, 'destinos_ravok_longitude', -180, 180 );
	$distance                                 = ravok_rule_number( $check, $record, 'destinos_ravok_minimum_distance', 0, 20000000 );
	// Phones read the distance in their own number format, where a point may not be the
	// decimal sign: only whole metres read the same everywhere.
	if ( null !== $distance && ( $distance <= 0 || floor( $distance ) !== $distance ) ) {
		$shown = ravok_number_text( $distance );
		$check->refuse( 'destinos_ravok_minimum_distance', "$shown must be a whole number of metres above 0", "$shown precisa ser um número inteiro de metros, acima de 0" );
	}
	$check->clean['destinos_ravok_minimum_distance'] = null === $distance ? '' : ravok_number_text( $distance );
	$check->clean['destinos_ravok_use_passwords']    = ravok_rule_switch( $check, $record, 'destinos_ravok_use_passwords' );
	foreach ( array( 'destinos_ravok_google_maps', 'destinos_ravok_banner' ) as $field ) {
		$check->clean[ $field ] = ravok_rule_url( $check, $record, $field, $context->picture_name );
	}
}

function ravok_check_code( array $record, RavokRecordContext $context, RavokRecordCheck $check ): void {
	$text = ravok_rule_unique_text( $check, $record, 'password_ravok_password', array( 'the code the player types', 'o código que o jogador digita' ), 'codes', static fn( string $text ) => ( $context->code_holder )( mb_strtolower( $text ) ) );
	$used = $record['password_ravok_used_password'] ?? '';
	if ( ! is_string( $used ) || ! in_array( strtolower( $used ), array( '', 'on' ), true ) ) {
		$shown = ravok_shown( $used );
		$check->refuse( 'password_ravok_used_password', "\"$shown\" must be \"\" (unused) or \"on\" (used)", "\"$shown\" precisa ser \"\" (não usado) ou \"on\" (usado)" );
		$used = '';
	}
	$destination = $record['password_ravok_passwords_shopping'] ?? null;
	if ( is_int( $destination ) ) {
		$destination = (string) $destination;
	}
	if ( ! is_string( $destination ) || '' === $destination ) {
		$check->refuse( 'password_ravok_passwords_shopping', 'is missing: the id of the destination the code belongs to', 'está vazio: o destino a que o código pertence' );
		$destination = '';
	} elseif ( ! isset( $context->destinations[ $destination ] ) ) {
		$shown = ravok_shown( $destination );
		$check->refuse( 'password_ravok_passwords_shopping', "no destination has the id $shown", "nenhum destino tem o id $shown" );
	}
	$name = $record['password_ravok_passwords_shopping_name'] ?? '';
	if ( ! is_string( $name ) ) {
		$check->refuse( 'password_ravok_passwords_shopping_name', 'must be a text', 'precisa ser um texto' );
		$name = '';
	}
	$title = $record['title'] ?? '';
	$check->clean += array(
		'title'                                  => is_string( $title ) && '' !== $title ? $title : (string) $text,
		'password_ravok_password'                => (string) $text,
		'password_ravok_used_password'           => strtolower( $used ),
		'password_ravok_passwords_shopping'      => $destination,
		'password_ravok_passwords_shopping_name' => '' !== $name ? $name : ( $context->destinations[ $destination ]['title'] ?? '' ),
	);
}

// A device's title says whose phone it is; without one the record is named after the device.
function ravok_check_device( array $record, RavokRecordContext $context, RavokRecordCheck $check ): void {
	$id = ravok_rule_unique_text( $check, $record, 'alloweddevices_ravok_id', array( 'the device identifier the game shows', 'o identificador que o jogo mostra no aparelho' ), 'identifiers', static fn( string $id ) => ( $context->device_holder )( strtoupper( $id ) ) );
	$title = $record['title'] ?? '';
	if ( ! is_string( $title ) ) {
		$check->refuse( 'title', 'must be a text', 'precisa ser um texto' );
		$title = '';
	}
	$check->clean['title']                   = '' !== trim( $title ) ? $title : (string) $id;
	$check->clean['alloweddevices_ravok_id'] = (string) $id;
}

// A player as the game registers one: name, e-mail, the destination and the device are
// required; the phone may be empty (a Facebook registration has none). Every field is
// bounded, so a few huge records cannot fill the database or the operator's pages.
function ravok_check_player( array $record, RavokRecordContext $context, RavokRecordCheck $check ): void {
	$required = array(
		'clientes_ravok_name'     => array( 'the player\'s name', 'o nome do jogador' ),
		'clientes_ravok_email'    => array( 'the player\'s e-mail', 'o e-mail do jogador' ),
		'clientes_ravok_shopping' => array( 'the id of the destination the player registered at', 'o destino onde o jogador se cadastrou' ),
		'clientes_ravok_uniqueID' => array( 'the device identifier', 'o identificador do aparelho' ),
	);
	foreach ( RAVOK_PLAYER_FIELD_BYTES as $field => $bytes ) {
		$value = $record[ $field ] ?? '';
		if ( ! is_string( $value ) || ! mb_check_encoding( $value, 'UTF-8' ) ) {
			$check->refuse( $field, 'must be a UTF-8 text', 'precisa ser um texto em UTF-8' );
			continue;
		}
		$value = trim( $value );
		if ( strlen( $value ) > $bytes ) {
			$check->refuse( $field, "is longer than $bytes bytes", "tem mais de $bytes bytes" );
			continue;
		}
		if ( '' === $value && isset( $required[ $field ] ) ) {
			$check->refuse( $field, 'is missing: ' . $required[ $field ][0], 'está vazio: ' . $required[ $field ][1] );
			continue;
		}
		if ( 'clientes_ravok_email' === $field && ! ravok_is_email( $value ) ) {
			$shown = ravok_shown( $value );
			$check->refuse( $field, "\"$shown\" is not an e-mail address", "\"$shown\" não é um endereço de e-mail" );
			continue;
		}
		$check->clean[ $field ] = $value;
	}
	$check->clean['title'] = $check->clean['clientes_ravok_name'] ?? '';
}

// True when the text is an e-mail address by the registration form's test.
function ravok_is_email( string $text ): bool {
	if ( '' === $text || mb_strlen( $text, 'UTF-8' ) > RAVOK_EMAIL_MAX_LENGTH ) {
		return false;
	}
	// Each match must start where the previous one ended (\G), as the form searches.
	$offset = 0;
	while ( $offset < strlen( $text ) ) {
		if ( 1 !== preg_match( '/\G' . RAVOK_EMAIL_PATTERN . '/u', $text, $match, 0, $offset ) || '' === $match[0] ) {
			return false;
		}
		$offset += strlen( $match[0] );
	}
	return true;
}

// A required one-line text that no other record holds (the game compares it without regard
// to letter case): $holder names the record that holds it already, or null.
function ravok_rule_unique_text( RavokRecordCheck $check, array $record, string $field, array $meaning, string $things, callable $holder ): ?string {
	$text = ravok_rule_plain_text( $check, $record, $field, $meaning[0], $meaning[1] );
	$held = null === $text ? null : $holder( $text );
	if ( null !== $held ) {
		$check->refuse( $field, "\"$text\" is given already by $held ($things are compared without regard to letter case)", "\"$text\" já existe em $held (o jogo não distingue maiúsculas de minúsculas)" );
	}
	return $text;
}

// A required one-line text that the site stores exactly as written (the game compares it
// with what a player or a device gives); null when it is not.
function ravok_rule_plain_text( RavokRecordCheck $check, array $record, string $field, string $meaning, string $significado ): ?string {
	$value = $record[ $field ] ?? null;
	if ( ! is_string( $value ) || '' === trim( $value ) ) {
		$check->refuse( $field, "is missing: $meaning", "está vazio: $significado" );
		return null;
	}
	if ( ! mb_check_encoding( $value, 'UTF-8' ) ) {
		$check->refuse( $field, 'must be a UTF-8 text', 'precisa ser um texto em UTF-8' );
		return null;
	}
	if ( trim( preg_replace( '/[\r\n\t ]+/', ' ', strip_tags( $value ) ) ) !== $value ) {
		$shown = ravok_shown( $value );
		$check->refuse( $field, "\"$shown\" must be one line, without spaces at its ends, tabs or HTML", "\"$shown\" precisa ser uma linha só, sem espaços nas pontas, tabulações ou HTML" );
		return null;
	}
	return $value;
}

// A calendar date written dd/MM/yyyy, stored as written; returns its "yyyymmdd" for
// comparing, or null.
function ravok_rule_date( RavokRecordCheck $check, array $record, string $field ): ?string {
	$value                  = $record[ $field ] ?? null;
	$check->clean[ $field ] = is_string( $value ) ? $value : '';
	if ( null === $value || '' === $value ) {
		$check->refuse( $field, 'is missing: a date written dd/MM/yyyy', 'está vazio: uma data escrita dd/mm/aaaa' );
		return null;
	}
	if ( ! is_string( $value ) || ! preg_match( '#^([0-9]{2})/([0-9]{2})/([0-9]{4})$#', $value, $m ) ) {
		$shown = ravok_shown( $value );
		$check->refuse( $field, "\"$shown\" is not a date written dd/MM/yyyy (day, month, four-digit year)", "\"$shown\" não é uma data escrita dd/mm/aaaa (dia, mês, ano com quatro dígitos)" );
		return null;
	}
	if ( ! checkdate( (int) $m[2], (int) $m[1], (int) $m[3] ) ) {
		$check->refuse( $field, "\"$value\" is not a day of the calendar", "\"$value\" não é um dia do calendário" );
		return null;
	}
	return $m[3] . $m[2] . $m[1];
}

// A number in machine form (a JSON number, or a text such as "-23.5505") from min to max.
function ravok_rule_number( RavokRecordCheck $check, array $record, string $field, float $min, float $max ): ?float {
	$value = $record[ $field ] ?? null;
	if ( is_string( $value ) ) {
		$value = trim( $value );
	}
	if ( null === $value || '' === $value ) {
		$check->refuse( $field, 'is missing: a number', 'está vazio: um número' );
		return null;
	}
	if ( is_string( $value ) && preg_match( '/^-?[0-9]*,[0-9]+$/', $value ) ) {
		$fixed = str_replace( ',', '.', $value );
		$check->refuse( $field, "\"$value\" has a decimal comma: write it with a point, as $fixed", "\"$value\" tem vírgula decimal: escreva com ponto, como $fixed" );
		return null;
	}
	if ( is_string( $value ) && preg_match( '/^-?[0-9]+(\.[0-9]+)?$/', $value ) ) {
		$value = (float) $value;
	}
	if ( ! is_int( $value ) && ! is_float( $value ) ) {
		$shown = ravok_shown( $value );
		$check->refuse( $field, "\"$shown\" is not a number (write it in machine form, such as -23.5505)", "\"$shown\" não é um número (só algarismos, com ponto para os decimais)" );
		return null;
	}
	if ( ! is_finite( (float) $value ) || $value < $min || $value > $max ) {
		$shown = ravok_number_text( (float) $value );
		$check->refuse( $field, "$shown is out of range (from $min to $max)", "$shown está fora do intervalo (de $min a $max)" );
		return null;
	}
	return (float) $value;
}

// "1" or "on" turn the codes on; "", "0" or "off" leave them off (any letter case).
function ravok_rule_switch( RavokRecordCheck $check, array $record, string $field ): string {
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
	$shown = ravok_shown( $value );
	$check->refuse( $field, "\"$shown\" must be \"1\" or \"on\" (codes asked) or \"\", \"0\" or \"off\" (no codes)", "\"$shown\" precisa ser \"1\" ou \"on\" (pede código) ou \"\", \"0\" ou \"off\" (não pede)" );
	return '';
}

// An http(s) address, or empty. A data file may also write "{pictures}/NAME" for a picture it
// publishes: $picture_name then says whether NAME is one (elsewhere there are none).
function ravok_rule_url( RavokRecordCheck $check, array $record, string $field, ?Closure $picture_name ): string {
	$value = $record[ $field ] ?? '';
	if ( ! is_string( $value ) ) {
		$check->refuse( $field, 'must be a text', 'precisa ser um texto' );
		return '';
	}
	if ( '' === $value ) {
		return '';
	}
	if ( null !== $picture_name && str_starts_with( $value, '{pictures}/' ) ) {
		$name = substr( $value, strlen( '{pictures}/' ) );
		if ( ! $picture_name( $name ) ) {
			$check->refuse( $field, "names the picture \"$name\", which the file publishes neither in \"pictures\" nor as a destination's picture", "nomeia a imagem \"$name\", que o arquivo não publica" );
		}
		return $value;
	}
	$parts = parse_url( $value );
	if ( ! is_array( $parts ) || ! in_array( strtolower( $parts['scheme'] ?? '' ), array( 'http', 'https' ), true ) || empty( $parts['host'] ) ) {
		$shown = ravok_shown( $value );
		$check->refuse( $field, "\"$shown\" is not an http or https address", "\"$shown\" não é um endereço http ou https" );
	}
	return $value;
}

// Where a destination stands on a day ("yyyymmdd"), by its dates: "not_started" before its
// first day, "open" from its first to its last day, "ended" after it; "unknown" without dates.
function ravok_destination_state( string $first, string $last, string $today ): string {
	$day = static fn( string $date ) => preg_match( '#^([0-9]{2})/([0-9]{2})/([0-9]{4})$#', $date, $m ) ? $m[3] . $m[2] . $m[1] : null;
	$from = $day( $first );
	$to   = $day( $last );
	if ( null === $from || null === $to ) {
		return 'unknown';
	}
	return $today < $from ? 'not_started' : ( $today > $to ? 'ended' : 'open' );
}

// True when the destination's switch asks for event codes, as the game reads it.
function ravok_asks_codes( string $switch ): bool {
	return in_array( strtolower( $switch ), array( '1', 'on' ), true );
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
