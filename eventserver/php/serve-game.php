<?php
// Serves the browser build of the game at /jogo/ from RAVOK_GAME_SITE (build/web/site), on the
// same origin as the REST API, so the game needs no cross-origin rules. Files go out with
// their types (application/wasm for the code) and gzip-compressed when the browser takes it
// (the build leaves a .gz beside each file). /jogo/server.json gives the page the game's
// account from the game's config file (RAVOK_GAME_CONFIG), as every shipped copy of the game
// carries it, and the operator's Facebook app when the file names one; the page takes the REST
// API's address from its own origin.
// Returns true when the request was for the game and has been answered.

function ravok_serve_game( string $path ): bool {
	if ( '/jogo' !== $path && ! str_starts_with( $path, '/jogo/' ) ) {
		return false;
	}
	if ( '/jogo' === $path ) {
		header( 'Location: /jogo/', true, 301 );
		return true;
	}
	if ( '/jogo/server.json' === $path ) {
		ravok_send_game_account();
		return true;
	}
	$site = rtrim( (string) getenv( 'RAVOK_GAME_SITE' ), '/' );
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
	if ( ! isset( $types[ $extension ] ) || ! is_file( $file ) ) {
		http_response_code( 404 );
		header( 'Content-Type: text/plain; charset=utf-8' );
		echo "Not found\n";
		return true;
	}
	header( 'Content-Type: ' . $types[ $extension ] );
	header( 'Vary: Accept-Encoding' );
	// Each load asks whether a file changed; an unchanged one costs a 304 and no body.
	header( 'Cache-Control: no-cache' );
	$tag = '"' . dechex( filemtime( $file ) ) . '-' . dechex( filesize( $file ) ) . '"';
	header( 'ETag: ' . $tag );
	if ( ( $_SERVER['HTTP_IF_NONE_MATCH'] ?? '' ) === $tag ) {
		http_response_code( 304 );
		return true;
	}
	$gzip = str_contains( (string) ( $_SERVER['HTTP_ACCEPT_ENCODING'] ?? '' ), 'gzip' );
	if ( $gzip && is_file( $file . '.gz' ) && filemtime( $file . '.gz' ) >= filemtime( $file ) ) {
		header( 'Content-Encoding: gzip' );
		header( 'Content-Length: ' . filesize( $file . '.gz' ) );
		readfile( $file . '.gz' );
	} elseif ( $gzip ) {
		$body = gzencode( (string) file_get_contents( $file ), 6 );
		header( 'Content-Encoding: gzip' );
		header( 'Content-Length: ' . strlen( $body ) );
		echo $body;
	} else {
		header( 'Content-Length: ' . filesize( $file ) );
		readfile( $file );
	}
	return true;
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
