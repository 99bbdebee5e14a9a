<?php
// The event data checker on a small valid file and on copies of it with one mistake each:
// every mistake is refused with its entry and field named, and the valid file passes whole;
// what loads but may not be meant is warned about; a merge checks the file against the site's
// records it keeps. Also the players' rules the site applies to every registration.
// Usage: php event-data-test.php (exit 0 when every case holds).

require dirname( __DIR__, 2 ) . '/eventserver/php/event-data.php';

$dir = sys_get_temp_dir() . '/ravok-event-data-' . getmypid();
mkdir( $dir );
register_shutdown_function( static function () use ( $dir ) {
	array_map( 'unlink', glob( "$dir/*" ) );
	rmdir( $dir );
} );

function picture( string $file, int $width, int $height ): void {
	$image = imagecreatetruecolor( $width, $height );
	str_ends_with( $file, '.png' ) ? imagepng( $image, $file ) : imagejpeg( $image, $file );
}
picture( "$dir/centro.jpg", 40, 30 );
picture( "$dir/banner.png", 40, 30 );
picture( "$dir/wide.png", 4097, 2 );
picture( "$dir/large-thumbnail.jpg", 1401, 1000 );
picture( "$dir/largest-thumbnail.jpg", 1400, 1000 );
picture( "$dir/large-banner.png", 2000, 2601 );
file_put_contents( "$dir/cut.png", substr( (string) file_get_contents( "$dir/banner.png" ), 0, 60 ) );
// A baseline JPEG cut short still decodes in GD, as grey below the cut.
$photo = imagecreatetruecolor( 200, 150 );
imagefilledrectangle( $photo, 0, 0, 120, 90, imagecolorallocate( $photo, 200, 30, 30 ) );
imagejpeg( $photo, "$dir/whole.jpg", 90 );
file_put_contents( "$dir/cut.jpg", substr( (string) file_get_contents( "$dir/whole.jpg" ), 0, (int) ( filesize( "$dir/whole.jpg" ) * 0.6 ) ) );
file_put_contents( "$dir/text.jpg", "not a picture\n" );

$valid = array(
	'pictures'            => array( 'banner.png' ),
	'destinosravok'       => array(
		array(
			'id'                              => 101,
			'title'                           => 'Shopping Centro',
			'picture'                         => 'centro.jpg',
			'destinos_ravok_initial_date'     => '01/12/2026',
			'destinos_ravok_final_date'       => '31/12/2026',
			'destinos_ravok_latitude'         => -19.9321,
			'destinos_ravok_longitude'        => '-43.9378',
			'destinos_ravok_google_maps'      => 'https://maps.example.com/?q=-19.9321,-43.9378',
			'destinos_ravok_banner'           => '{pictures}/banner.png',
			'destinos_ravok_use_passwords'    => 'on',
			'destinos_ravok_minimum_distance' => '500',
		),
	),
	'passwordsravok'      => array(
		array( 'id' => 201, 'password_ravok_password' => 'heroi-0001', 'password_ravok_passwords_shopping' => '101' ),
		array( 'id' => 202, 'password_ravok_password' => 'heroi-0002', 'password_ravok_passwords_shopping' => 101, 'password_ravok_used_password' => 'on' ),
	),
	'alloweddevicesravok' => array( array( 'id' => 301, 'alloweddevices_ravok_id' => 'DEVICE-1' ) ),
);

// Sets one value of a copy of the valid file; a path of keys, null removes the key.
function with( array $data, array $path, $value ): array {
	$target = &$data;
	foreach ( array_slice( $path, 0, -1 ) as $key ) {
		$target = &$target[ $key ];
	}
	if ( null === $value ) {
		unset( $target[ end( $path ) ] );
	} else {
		$target[ end( $path ) ] = $value;
	}
	return $data;
}

$d = array( 'destinosravok', 0 );
$c = array( 'passwordsravok', 1 );
$cases = array(
	'decimal comma'          => array( with( $valid, array( ...$d, 'destinos_ravok_latitude' ), '-19,9321' ), 'destinosravok[0] (id 101) destinos_ravok_latitude: "-19,9321" has a decimal comma: write it with a point, as -19.9321' ),
	'comma in a distance'    => array( with( $valid, array( ...$d, 'destinos_ravok_minimum_distance' ), '0,5' ), 'destinos_ravok_minimum_distance: "0,5" has a decimal comma' ),
	'number as words'        => array( with( $valid, array( ...$d, 'destinos_ravok_longitude' ), '43 W' ), 'destinos_ravok_longitude: "43 W" is not a number' ),
	'latitude out of range'  => array( with( $valid, array( ...$d, 'destinos_ravok_latitude' ), 91 ), 'destinos_ravok_latitude: 91 is out of range (from -90 to 90)' ),
	'missing longitude'      => array( with( $valid, array( ...$d, 'destinos_ravok_longitude' ), null ), 'destinos_ravok_longitude: is missing' ),
	'no distance'            => array( with( $valid, array( ...$d, 'destinos_ravok_minimum_distance' ), '0' ), 'destinos_ravok_minimum_distance: 0 must be a whole number of metres above 0' ),
	'part of a metre'        => array( with( $valid, array( ...$d, 'destinos_ravok_minimum_distance' ), 500.5 ), 'destinos_ravok_minimum_distance: 500.5 must be a whole number of metres' ),
	'ISO date'               => array( with( $valid, array( ...$d, 'destinos_ravok_initial_date' ), '2026-12-01' ), 'destinos_ravok_initial_date: "2026-12-01" is not a date written dd/MM/yyyy' ),
	'American date'          => array( with( $valid, array( ...$d, 'destinos_ravok_final_date' ), '12/31/2026' ), 'destinos_ravok_final_date: "12/31/2026" is not a day of the calendar' ),
	'30 February'            => array( with( $valid, array( ...$d, 'destinos_ravok_final_date' ), '30/02/2027' ), '"30/02/2027" is not a day of the calendar' ),
	'last day before first'  => array( with( $valid, array( ...$d, 'destinos_ravok_final_date' ), '30/11/2026' ), 'destinos_ravok_final_date: is before destinos_ravok_initial_date' ),
	'unknown switch'         => array( with( $valid, array( ...$d, 'destinos_ravok_use_passwords' ), 'yes' ), 'destinos_ravok_use_passwords: "yes" must be "1" or "on"' ),
	'map link not a URL'     => array( with( $valid, array( ...$d, 'destinos_ravok_google_maps' ), 'javascript:alert(1)' ), 'destinos_ravok_google_maps: "javascript:alert(1)" is not an http or https address' ),
	'banner not published'   => array( with( $valid, array( ...$d, 'destinos_ravok_banner' ), '{pictures}/other.png' ), 'destinos_ravok_banner: names the picture "other.png"' ),
	'missing picture'        => array( with( $valid, array( ...$d, 'picture' ), 'absent.jpg' ), 'destinosravok[0] (id 101) picture: the picture absent.jpg is not in' ),
	'picture outside'        => array( with( $valid, array( ...$d, 'picture' ), '../centro.jpg' ), 'picture: "../centro.jpg": a plain file name' ),
	'picture too wide'       => array( with( $valid, array( ...$d, 'picture' ), 'wide.png' ), 'picture: wide.png is 4097 x 2 pixels; phones show at most 4096 a side' ),
	'picture over its place' => array( with( $valid, array( ...$d, 'picture' ), 'large-thumbnail.jpg' ), "picture: large-thumbnail.jpg is 1401 x 1000 pixels; the game shows a destination's picture at most 1400 x 1000" ),
	'banner over its place'  => array( with( with( $valid, array( 'pictures', 1 ), 'large-banner.png' ), array( ...$d, 'destinos_ravok_banner' ), '{pictures}/large-banner.png' ), 'destinos_ravok_banner: large-banner.png is 2000 x 2601 pixels; the game shows a banner at most 2000 x 2600' ),
	'damaged picture'        => array( with( $valid, array( 'pictures', 1 ), 'cut.png' ), 'pictures[1]: cut.png cannot be decoded' ),
	'JPEG cut short'         => array( with( $valid, array( 'pictures', 1 ), 'cut.jpg' ), 'pictures[1]: cut.jpg cannot be decoded: the file is damaged or cut short' ),
	'device without an id'   => array( with( $valid, array( 'alloweddevicesravok', 0, 'alloweddevices_ravok_id' ), '' ), 'alloweddevicesravok[0] (id 301) alloweddevices_ravok_id: is missing' ),
	'text named .jpg'        => array( with( $valid, array( 'pictures', 1 ), 'text.jpg' ), 'pictures[1]: text.jpg is not a PNG or JPEG picture' ),
	'duplicate code'         => array( with( $valid, array( ...$c, 'password_ravok_password' ), 'HEROI-0001' ), 'passwordsravok[1] (id 202) password_ravok_password: "HEROI-0001" is given already by passwordsravok[0] (id 201)' ),
	'code of no destination' => array( with( $valid, array( ...$c, 'password_ravok_passwords_shopping' ), '999' ), 'passwordsravok[1] (id 202) password_ravok_passwords_shopping: no destination has the id 999' ),
	'empty code'             => array( with( $valid, array( ...$c, 'password_ravok_password' ), ' ' ), 'password_ravok_password: is missing' ),
	'code with HTML'         => array( with( $valid, array( ...$c, 'password_ravok_password' ), '<b>x</b>' ), 'must be one line, without spaces at its ends, tabs or HTML' ),
	'unknown used flag'      => array( with( $valid, array( ...$c, 'password_ravok_used_password' ), 'yes' ), 'password_ravok_used_password: "yes" must be "" (unused) or "on" (used)' ),
	'duplicate device'       => array( with( $valid, array( 'alloweddevicesravok', 1 ), array( 'alloweddevices_ravok_id' => 'device-1' ) ), 'alloweddevicesravok[1] alloweddevices_ravok_id: "device-1" is given already by alloweddevicesravok[0] (id 301)' ),
	'duplicate id'           => array( with( $valid, array( ...$c, 'id' ), 101 ), 'passwordsravok[1] (id 101) id: is taken already by destinosravok[0] (id 101)' ),
	'unknown field'          => array( with( $valid, array( ...$d, 'destinos_ravok_latitud' ), 1 ), 'destinosravok[0] (id 101) destinos_ravok_latitud: unknown field' ),
	'unknown key'            => array( with( $valid, array( 'destinos' ), array() ), 'destinos: unknown key' ),
	'records not an array'   => array( with( $valid, array( 'passwordsravok' ), 'heroi' ), 'passwordsravok: must be an array of records' ),
);

$failed = 0;
$check  = static function ( string $name, bool $ok, string $detail ) use ( &$failed ): void {
	echo ( $ok ? 'ok   ' : 'FAIL ' ) . $name . ( $ok ? '' : ": $detail" ) . "\n";
	$failed += $ok ? 0 : 1;
};
// Read as on a day of the event, or as a merge keeping the site's records.
$read = static function ( array $data, ?RavokSiteRecords $site = null, string $today = '20261215' ) use ( $dir ): RavokEventData {
	file_put_contents( "$dir/data.json", json_encode( $data ) );
	return ravok_read_event_data( "$dir/data.json", $today, $site );
};

$good = $read( $valid );
$check( 'the valid file passes, without warnings', array() === $good->errors && array() === $good->warnings, implode( '; ', array_merge( $good->errors, $good->warnings ) ) );
$check( 'a whole JPEG passes', array() === $read( with( $valid, array( 'pictures', 1 ), 'whole.jpg' ) )->errors, '' );
$check( 'a picture as large as its place passes', array() === $read( with( $valid, array( ...$d, 'picture' ), 'largest-thumbnail.jpg' ) )->errors, '' );
$check(
	'the valid file gives its records in stored form',
	'-43.9378' === ravok_number_text( $good->records['destinosravok'][0]['destinos_ravok_longitude'] )
		&& 'Shopping Centro' === $good->records['passwordsravok'][0]['password_ravok_passwords_shopping_name']
		&& '101' === $good->records['passwordsravok'][1]['password_ravok_passwords_shopping']
		&& array( 'banner.png', 'centro.jpg' ) === array_keys( $good->pictures ),
	json_encode( $good->records )
);
foreach ( $cases as $name => list( $data, $expected ) ) {
	$errors = $read( $data )->errors;
	$check( $name, 1 === count( $errors ) && str_contains( $errors[0], $expected ), "expected \"$expected\", got " . json_encode( $errors ) );
}
$placeholders = $read( with( with( $valid, array( ...$d, 'picture' ), 'absent.jpg' ), array( 'placeholder_pictures' ), true ) );
$check( 'a missing picture is a placeholder when the file allows those', array() === $placeholders->errors && null === $placeholders->pictures['absent.jpg'], json_encode( $placeholders->errors ) );
$several = $read( with( with( $valid, array( ...$d, 'destinos_ravok_latitude' ), '1,5' ), array( ...$c, 'password_ravok_passwords_shopping' ), '7' ) );
$check( 'every mistake of a file is listed', 2 === count( $several->errors ), json_encode( $several->errors ) );

// A file that is not JSON: the place of the mistake, line and column.
$json_cases = array(
	'cut short'         => array( '{"destinosravok": [', 'at line 1, column 20' ),
	'trailing comma'    => array( "{\n  \"destinosravok\": [\n    {\"id\": 101,}\n  ]\n}", 'at line 3, column 16' ),
	'missing comma'     => array( "{\"pictures\": [\"a.png\"\n \"b.png\"]}", 'at line 2, column 2' ),
	'accent before it'  => array( "{\"destinosravok\": [{\"title\": \"São\" \"x\"}]}", 'at line 1, column 36' ),
	'not UTF-8'         => array( "{\"pictures\": [\"\xC3\"]}", 'at line 1, column 16' ),
	'nested too deeply' => array( str_repeat( '[', 70 ) . str_repeat( ']', 70 ), 'not valid JSON (Maximum stack depth exceeded)' ),
);
foreach ( $json_cases as $name => list( $text, $expected ) ) {
	file_put_contents( "$dir/data.json", $text );
	$errors = ravok_read_event_data( "$dir/data.json", '20261215' )->errors;
	$check( "JSON mistake: $name", 1 === count( $errors ) && str_contains( $errors[0], $expected ), "expected \"$expected\", got " . json_encode( $errors ) );
}

// Warnings: the file loads, but the operator is told.
$no_codes_here = with( $valid, array( ...$d, 'destinos_ravok_use_passwords' ), 'off' );
$warning_cases = array(
	'a code of a destination that asks for none' => array( $no_codes_here, 'passwordsravok[0] (id 201): its destination 101 asks for no codes' ),
	'a destination that asks for codes has none' => array( with( $valid, array( 'passwordsravok' ), array() ), 'destinosravok[0] (id 101): asks for event codes and has none' ),
	'a destination already over'                 => array( $valid, 'destinosravok[0] (id 101): its last day, 31/12/2026, is over', '20270101' ),
);
foreach ( $warning_cases as $name => $case ) {
	$result = $read( $case[0], null, $case[2] ?? '20261215' );
	$check( "warning: $name", array() === $result->errors && 1 <= count( $result->warnings ) && str_contains( $result->warnings[0], $case[1] ), json_encode( array( $result->errors, $result->warnings ) ) );
}

// A merge keeps the site's records: a code may name one of its destinations, and may not repeat
// one of its codes, except the code the file replaces by its id.
$site  = new RavokSiteRecords(
	array(
		'destinosravok'       => array( 150 => array( 'title' => 'Shopping Norte', 'destinos_ravok_use_passwords' => '1' ) ),
		'passwordsravok'      => array( 260 => array( 'password_ravok_password' => 'NORTE-1', 'password_ravok_passwords_shopping' => '150' ) ),
		'alloweddevicesravok' => array( 360 => array( 'alloweddevices_ravok_id' => 'TABLET-1' ) ),
	)
);
$codes = array( 'passwordsravok' => array( array( 'id' => 270, 'password_ravok_password' => 'norte-2', 'password_ravok_passwords_shopping' => '150' ) ) );
$check( 'merge: a code of a destination the site keeps passes', array() === $read( $codes, $site )->errors, json_encode( $read( $codes, $site )->errors ) );
$repeat = with( $codes, array( 'passwordsravok', 0, 'password_ravok_password' ), 'norte-1' );
$errors = $read( $repeat, $site )->errors;
$check( "merge: a code the site holds already is refused", 1 === count( $errors ) && str_contains( $errors[0], "\"norte-1\" is given already by the site's passwordsravok 260" ), json_encode( $errors ) );
$check( 'merge: the code the file replaces by its id is no repeat', array() === $read( with( $repeat, array( 'passwordsravok', 0, 'id' ), 260 ), $site )->errors, '' );
$device = array( 'alloweddevicesravok' => array( array( 'id' => 370, 'alloweddevices_ravok_id' => 'tablet-1' ) ) );
$check( 'merge: a device the site holds already is refused', 1 === count( $read( $device, $site )->errors ), '' );

// The command line counts its mistakes in words.
file_put_contents( "$dir/data.json", json_encode( with( $valid, array( ...$d, 'destinos_ravok_latitude' ), 91 ) ) );
$out = shell_exec( 'php ' . escapeshellarg( dirname( __DIR__, 2 ) . '/eventserver/php/check-data.php' ) . ' ' . escapeshellarg( "$dir/data.json" ) . ' 2>&1' );
$check( 'one mistake reads "1 mistake"', str_contains( (string) $out, 'has 1 mistake; nothing was loaded' ), (string) $out );

// A registration's fields: the e-mail by the game's own test (game/server/EmailPattern), each
// field bounded, the required ones present.
$emails = array(
	'ana@example.com'                             => true,
	'ana.lima+evento@mail.example.com.br'         => true,
	"o'neil@example.com"                          => true,
	'joão.conceição@exemplo.com.br'               => true,
	'  ana@example.com '                          => true,  // the blanks around it go, as the form trims
	'ana@examplecom'                              => false,
	'ana@example.com foo'                         => false,
	'ana@example.com,bia@example.com'             => false,
	'a@b.ca@b.c'                                  => false,  // each match starts where the last ended
	'ana@@example.com'                            => false,
	'ana..lima@example.com'                       => false,
	"\xC3\x28@example.com"                        => false,
	'zoe"aspas"@example.com'                      => false,
	str_repeat( 'é', 242 ) . '@example.com'       => true,   // 254 characters, 496 bytes
	str_repeat( 'é', 243 ) . '@example.com'       => false,
);
$player = array(
	'clientes_ravok_name'     => 'Ana | Shopping Centro',
	'clientes_ravok_email'    => 'ana@example.com',
	'clientes_ravok_phone'    => '',
	'clientes_ravok_shopping' => '101',
	'clientes_ravok_uniqueID' => 'WEB-0123456789abcdef',
);
$player_errors = static fn( array $record ) => array_map( static fn( RavokFieldError $e ) => $e->field, ravok_check_record( 'clientesravok', $record, new RavokRecordContext( array(), static fn() => null, static fn() => null ) )->errors );
foreach ( $emails as $email => $accepted ) {
	$errors = $player_errors( array( 'clientes_ravok_email' => $email ) + $player );
	$check( 'e-mail ' . json_encode( mb_strimwidth( (string) $email, 0, 40, '...' ) ) . ( $accepted ? ' is taken' : ' is refused' ), ( $accepted ? array() : array( 'clientes_ravok_email' ) ) === $errors, json_encode( $errors ) );
}
$player_cases = array(
	'a Facebook player has no phone'  => array( array(), array() ),
	'the name is required'            => array( array( 'clientes_ravok_name' => ' ' ), array( 'clientes_ravok_name' ) ),
	'the destination is required'     => array( array( 'clientes_ravok_shopping' => '' ), array( 'clientes_ravok_shopping' ) ),
	'the device is required'          => array( array( 'clientes_ravok_uniqueID' => '' ), array( 'clientes_ravok_uniqueID' ) ),
	'a name of 600 bytes is taken'    => array( array( 'clientes_ravok_name' => str_repeat( 'a', 600 ) ), array() ),
	'a name of 601 bytes is refused'  => array( array( 'clientes_ravok_name' => str_repeat( 'a', 601 ) ), array( 'clientes_ravok_name' ) ),
	'a phone of 301 bytes is refused' => array( array( 'clientes_ravok_phone' => str_repeat( '9', 301 ) ), array( 'clientes_ravok_phone' ) ),
	'a text that is not UTF-8'        => array( array( 'clientes_ravok_uniqueID' => "WEB-\xFF" ), array( 'clientes_ravok_uniqueID' ) ),
	'a field that is no text'         => array( array( 'clientes_ravok_phone' => array( '1' ) ), array( 'clientes_ravok_phone' ) ),
);
foreach ( $player_cases as $name => list( $changes, $refused ) ) {
	$errors = $player_errors( $changes + $player );
	$check( "player: $name", $refused === $errors, json_encode( $errors ) );
}

echo $failed ? "$failed failed\n" : "all passed\n";
exit( $failed ? 1 : 0 );
