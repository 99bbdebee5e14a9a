<?php
// The event data checker on a small valid file and on copies of it with one mistake each:
// every mistake is refused with its entry and field named, and the valid file passes whole.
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
file_put_contents( "$dir/cut.png", substr( (string) file_get_contents( "$dir/banner.png" ), 0, 60 ) );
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
	'damaged picture'        => array( with( $valid, array( 'pictures', 1 ), 'cut.png' ), 'pictures[1]: cut.png cannot be decoded' ),
	'text named .jpg'        => array( with( $valid, array( 'pictures', 1 ), 'text.jpg' ), 'pictures[1]: text.jpg is not a PNG or JPEG picture' ),
	'duplicate code'         => array( with( $valid, array( ...$c, 'password_ravok_password' ), 'HEROI-0001' ), 'passwordsravok[1] (id 202) password_ravok_password: "HEROI-0001" is given already by passwordsravok[0] (id 201)' ),
	'code of no destination' => array( with( $valid, array( ...$c, 'password_ravok_passwords_shopping' ), '999' ), 'passwordsravok[1] (id 202) password_ravok_passwords_shopping: no destination of the file has the id 999' ),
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
$read = static function ( array $data ) use ( $dir ): RavokEventData {
	file_put_contents( "$dir/data.json", json_encode( $data ) );
	return ravok_read_event_data( "$dir/data.json" );
};

$good = $read( $valid );
$check( 'the valid file passes', array() === $good->errors, implode( '; ', $good->errors ) );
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
file_put_contents( "$dir/data.json", '{"destinosravok": [' );
$check( 'a file that is not JSON is refused', str_contains( ravok_read_event_data( "$dir/data.json" )->errors[0] ?? '', 'not valid JSON' ), '' );

echo $failed ? "$failed failed\n" : "all passed\n";
exit( $failed ? 1 : 0 );
