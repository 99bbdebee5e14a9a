<?php
// The registered players as a CSV file for spreadsheet programs: UTF-8 with a byte-order
// mark (so they take it as UTF-8), one header row, every field quoted, lines ending in CRLF.
// A field that a spreadsheet would run as a formula gets a leading apostrophe.

defined( 'ABSPATH' ) || exit;

// One CSV field: quoted, inner quotes doubled, and a text starting with =, +, -, @, a tab or a
// carriage return made plain text by a leading apostrophe.
function ravok_csv_field( string $value ): string {
	if ( '' !== $value && str_contains( "=+-@\t\r", $value[0] ) ) {
		$value = "'" . $value;
	}
	return '"' . str_replace( '"', '""', $value ) . '"';
}

function ravok_csv_line( array $fields ): string {
	return implode( ',', array_map( 'ravok_csv_field', $fields ) ) . "\r\n";
}

// Writes every player, oldest first, to the stream.
function ravok_write_players_csv( $out ): int {
	fwrite( $out, "\xEF\xBB\xBF" );
	fwrite( $out, ravok_csv_line( array( 'Nome', 'E-mail', 'Telefone', 'Shopping', 'Id do shopping', 'Aparelho', 'Data do cadastro' ) ) );
	$ids = get_posts(
		array(
			'post_type'   => RAVOK_PRIVATE_TYPE,
			'post_status' => 'any',
			'numberposts' => -1,
			'orderby'     => 'ID',
			'order'       => 'ASC',
			'fields'      => 'ids',
		)
	);
	$names = array();
	foreach ( $ids as $id ) {
		$shopping = (string) get_post_meta( $id, 'clientes_ravok_shopping', true );
		if ( ! isset( $names[ $shopping ] ) ) {
			$destination         = ctype_digit( $shopping ) ? get_post( (int) $shopping ) : null;
			$names[ $shopping ] = $destination && 'destinosravok' === $destination->post_type ? $destination->post_title : '';
		}
		fwrite(
			$out,
			ravok_csv_line(
				array(
					(string) get_post_meta( $id, 'clientes_ravok_name', true ),
					(string) get_post_meta( $id, 'clientes_ravok_email', true ),
					(string) get_post_meta( $id, 'clientes_ravok_phone', true ),
					$names[ $shopping ],
					$shopping,
					(string) get_post_meta( $id, 'clientes_ravok_uniqueID', true ),
					get_the_date( 'd/m/Y H:i', $id ),
				)
			)
		);
	}
	return count( $ids );
}
