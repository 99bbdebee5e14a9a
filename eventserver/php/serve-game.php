<?php
// Serves the browser build of the game at /jogo/ from RAVOK_GAME_SITE (build/web/site), on the
// same origin as the REST API, so the game needs no cross-origin rules; production's nginx
// (production.sh) serves it the same way. Files go out with their types; F.br to a browser
// that takes brotli, else F.gz to one that takes gzip (the build leaves both beside each file
// it compresses), else F, compressed here when it has no copy; with the page's security policy
// (game-policy.php). A file named by the build's hash (NAME.HASH.EXT) stays a year in the
// phone's cache, the others are asked for again at every start. /jogo/server.json gives the
// page the game's account from the game's config file (RAVOK_GAME_CONFIG), as every shipped
// copy of the game carries it, and the operator's Facebook app when the file names one; the page takes the REST API's address from its own origin.
// Returns true when the request was for the game and has been answered.

require_once __DIR__ . '/game-policy.php';

function ravok_serve_game( string $path ): bool {
	if ( '/jogo' !== $path && ! str_starts_with( $path, '/jogo/' ) ) {
		return false;
	}
	if ( '/jogo' === $path ) {
		header( 'Location: /jogo/', true, 301 );
		return true;
	}
	$site = rtrim( (string) getenv( 'RAVOK_GAME_SITE' ), '/' );
	header( 'Content-Security-Policy: ' . ravok_game_policy( $site, '' !== ravok_facebook_app_id() ) );
	if ( '/jogo/server.json' === $path ) {
		ravok_send_game_account();
		return true;
	}
	if ( '' === $site || ! is_file( $site . '/index.html' ) ) {
		http_response_code( 404 );
		header( 'Content-Type: text/plain; charset=utf-8' );
		echo "The browser build is missing: run scripts/build.sh web\n";
		return true;
	}
	$relative = substr( $path, strlen( '/jogo/' ) );
	if ( '' === $relative ) {
		$relative = 'index.html';
	}
	$file = $site . '/' . $relative;
	$types = array(
		'html'        => 'text/html; charset=utf-8',
		'js'          => 'text/javascript; charset=utf-8',
		'wasm'        => 'application/wasm',
		'data'        => 'application/octet-stream',
		'json'        => 'application/json',
		'webmanifest' => 'application/manifest+json',
		'png'         => 'image/png',
	);
	$extension = strtolower( pathinfo( $file, PATHINFO_EXTENSION ) );
	if ( ! isset( $types[ $extension ] ) || ! is_file( $file ) || str_starts_with( basename( $file ), '.' ) ) {
		http_response_code( 404 );
		header( 'Content-Type: text/plain; charset=utf-8' );
		echo "Not found\n";
		return true;
	}
	header( 'Content-Type: ' . $types[ $extension ] );
	header( 'Vary: Accept-Encoding' );
	$hashed = (bool) preg_match( '/\.[0-9a-f]{8,}\.[A-Za-z0-9]+$/', basename( $file ) );
	header( 'Cache-Control: ' . ( $hashed ? 'public, max-age=31536000, immutable' : 'no-cache' ) );
	[ $encoding, $sent ] = ravok_game_encoding( $file, 'image/png' !== $types[ $extension ] );
	$tag = '"' . dechex( filemtime( $sent ?? $file ) ) . '-' . dechex( filesize( $sent ?? $file ) ) . ( $encoding ? "-$encoding" : '' ) . '"';
	header( 'ETag: ' . $tag );
	if ( ( $_SERVER['HTTP_IF_NONE_MATCH'] ?? '' ) === $tag ) {
		http_response_code( 304 );
		return true;
	}
	if ( $encoding ) {
		header( 'Content-Encoding: ' . $encoding );
	}
	if ( null === $sent ) {
		$body = gzencode( (string) file_get_contents( $file ), 6 );
		header( 'Content-Length: ' . strlen( $body ) );
		echo $body;
	} else {
		header( 'Content-Length: ' . filesize( $sent ) );
		readfile( $sent );
	}
	return true;
}

// How a file goes to this browser: [encoding, file sent], the file null when it is gzipped
// here. A copy older than its file (a rebuild that left it) is not sent.
function ravok_game_encoding( string $file, bool $compressible ): array {
	foreach ( array( 'br' => '.br', 'gzip' => '.gz' ) as $encoding => $suffix ) {
		$copy = $file . $suffix;
		if ( ravok_accepts_encoding( $encoding ) && is_file( $copy ) && filemtime( $copy ) >= filemtime( $file ) ) {
			return array( $encoding, $copy );
		}
	}
	return $compressible && ravok_accepts_encoding( 'gzip' ) ? array( 'gzip', null ) : array( '', $file );
}

// Whether the request's Accept-Encoding takes the encoding (named, and not with q=0).
function ravok_accepts_encoding( string $encoding ): bool {
	foreach ( explode( ',', strtolower( (string) ( $_SERVER['HTTP_ACCEPT_ENCODING'] ?? '' ) ) ) as $item ) {
		$parts = array_map( 'trim', explode( ';', $item ) );
		if ( $parts[0] === $encoding ) {
			return ! preg_match( '/^q=0(\.0*)?$/', $parts[1] ?? '' );
		}
	}
	return false;
}

// The Facebook app id of the game's config file, "" when it names none: the page's policy
// then lets Facebook's SDK in.
function ravok_facebook_app_id(): string {
	$config = json_decode( (string) @file_get_contents( (string) getenv( 'RAVOK_GAME_CONFIG' ) ), true );
	$id     = is_array( $config ) ? ( $config['facebook_app_id'] ?? '' ) : '';
	return is_string( $id ) ? $id : '';
}

function ravok_send_game_account(): void {
	header( 'Content-Type: application/json' );
	header( 'Cache-Control: no-store' );
	$config = json_decode( (string) @file_get_contents( (string) getenv( 'RAVOK_GAME_CONFIG' ) ), true );
	$account = array();
	if ( is_array( $config ) ) {
		foreach ( array( 'user', 'app_password' ) as $field ) {
			if ( isset( $config[ $field ] ) && is_string( $config[ $field ] ) ) {
				$account[ $field ] = $config[ $field ];
			}
		}
		// The operator's Facebook app, for the page's Facebook login (digits only).
		$facebook = $config['facebook_app_id'] ?? null;
		if ( is_int( $facebook ) ) {
			$facebook = (string) $facebook;
		}
		if ( is_string( $facebook ) && preg_match( '/^[0-9]{1,32}$/', $facebook ) ) {
			$account['facebook_app_id'] = $facebook;
		}
	}
	echo json_encode( (object) $account );
}
