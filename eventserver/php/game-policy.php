<?php
// The content security policy of the game's pages at /jogo/, for the local server
// (serve-game.php) and production's nginx (production.sh). The page runs only its own files
// and the inline scripts of its index.html (by their hashes, so an injected script never runs),
// compiles its WebAssembly ('wasm-unsafe-eval'), starts workers from its own files or blob:
// URLs, shows the camera's picture (blob:, mediastream:), talks to its own origin only, and is
// framed by no other page. With a Facebook app id it also loads Facebook's JavaScript SDK and
// logs in through Facebook. PRODUCTION.md lists what the page may rely on.

function ravok_game_policy( string $site, bool $facebook ): string {
	$scripts = array( "'self'", "'wasm-unsafe-eval'" );
	$page    = (string) @file_get_contents( "$site/index.html" );
	preg_match_all( '#<script\b(?![^>]*\bsrc\s*=)[^>]*>(.*?)</script\s*>#is', $page, $inline );
	foreach ( $inline[1] as $code ) {
		$scripts[] = "'sha256-" . base64_encode( hash( 'sha256', $code, true ) ) . "'";
	}
	$connect = array( "'self'" );
	$images  = array( "'self'", 'data:', 'blob:' );
	$frames  = array( "'none'" );
	if ( $facebook ) {
		$scripts[] = 'https://connect.facebook.net';
		$connect[] = 'https://graph.facebook.com';
		$connect[] = 'https://www.facebook.com';
		$images[]  = 'https://www.facebook.com';
		$frames    = array( 'https://www.facebook.com' );
	}
	return implode(
		'; ',
		array(
			"default-src 'self'",
			'script-src ' . implode( ' ', array_unique( $scripts ) ),
			"worker-src 'self' blob:",
			'connect-src ' . implode( ' ', $connect ),
			'img-src ' . implode( ' ', $images ),
			"media-src 'self' blob: mediastream:",
			"style-src 'self' 'unsafe-inline'",
			'frame-src ' . implode( ' ', $frames ),
			"object-src 'none'",
			"base-uri 'none'",
			"form-action 'self'",
			"frame-ancestors 'none'",
		)
	);
}
